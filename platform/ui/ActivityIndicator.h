#pragma once
// A spinning busy indicator. Styles as the platform numbers them: 0 white large (37 points),
// 1 white, 2 gray (20 points). Hidden while stopped when hidesWhenStopped (the default).
// The spin runs on a repeating timer, so it never keeps the run loop from being idle.

#include <memory>

#include "ui/View.h"

namespace base {
class Timer;
}

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class ActivityIndicator : public View {
public:
  explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
  ~ActivityIndicator() override;
  std::string className() const override { return "ActivityIndicator"; }

  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool on);
  gfx::Color color() const;

  gfx::Size sizeThatFits(gfx::Size) const override;
  void dumpFields(base::Value::Dict& node) const override;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  ActivityIndicatorStyle style_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  int phase_ = 0;
  std::shared_ptr<base::Timer> timer_;
};

}  // namespace ui
