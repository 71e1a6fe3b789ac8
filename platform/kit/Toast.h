#pragma once

// Short self-dismissing messages. The text is Helvetica 16, white with a dark-grey shadow,
// wrapped within 280 x 60 points, on a black rounded plate at alpha 0.7 with a margin of
// 5 points, centred on the view (the key window by default). A toast stays 2 seconds, then
// fades out and leaves. It never takes touches. Toasts shown while others are still up
// stack below them (back at the centre when the stack would leave the view).

#include <memory>
#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/View.h"

namespace kit {

class Toast : public ui::View {
public:
  static constexpr float kMaxTextWidth = 280;
  static constexpr float kMaxTextHeight = 60;
  static constexpr float kMargin = 5;
  static constexpr float kCornerRadius = 5;
  static constexpr float kPlateAlpha = 0.7f;
  static constexpr float kSpacing = 5;   // between stacked toasts
  static constexpr double kShowSeconds = 2.0;
  static constexpr double kFadeSeconds = 0.3;

  explicit Toast(const std::string& text);
  std::string className() const override { return "Toast"; }

  // Shows `text` over `over`, or over the key window when null. An empty text shows nothing.
  static std::shared_ptr<Toast> show(const std::string& text, const std::shared_ptr<ui::View>& over = nullptr);
  // The toasts on screen now (fading ones included), oldest first.
  static std::vector<std::shared_ptr<Toast>> visibleToasts();
  static std::vector<std::string> visibleTexts();

  const std::string& text() const { return label_->text(); }
  const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
  void placeIn(ui::View& parent);
  void scheduleDismissal();

  std::shared_ptr<ui::Label> label_;
};

}  // namespace kit
