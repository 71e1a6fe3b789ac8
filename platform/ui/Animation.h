#pragma once
// Block animations. Inside `changes`, setting a view's frame/centre, alpha, or a scroll
// view's content offset or insets changes the model value at once, while the presentation
// value moves from where it was shown to the new value over `duration` after `delay`
// (ease in-out), on the run loop's clock. `completion(true)` runs on the main run loop when
// the animation has ended (also when nothing changed). Nested calls join the outer one.

#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

void animate(double duration, double delay, const std::function<void()>& changes,
             std::function<void(bool finished)> completion = nullptr,
             AnimationCurve curve = AnimationCurve::EaseInOut);
void animate(double duration, const std::function<void()>& changes,
             std::function<void(bool finished)> completion = nullptr);
// Runs `changes` with animations off, even inside an animation block.
void performWithoutAnimation(const std::function<void()>& changes);

// Progress 0..1 -> eased progress.
double applyCurve(AnimationCurve curve, double t);

// The transaction that setters consult while an animation block runs (internal).
class AnimationTransaction {
public:
  static AnimationTransaction* current();
  double begin() const { return begin_; }
  double duration() const { return duration_; }
  AnimationCurve curve() const { return curve_; }
  void record(View& view, View::Property p, const View::PropertyValue& from);

private:
  friend void animate(double, double, const std::function<void()>&, std::function<void(bool)>, AnimationCurve);
  friend void performWithoutAnimation(const std::function<void()>&);
  double begin_ = 0;
  double duration_ = 0;
  AnimationCurve curve_ = AnimationCurve::EaseInOut;
  std::vector<std::weak_ptr<View>> views_;
  bool disabled_ = false;
};

}  // namespace ui
