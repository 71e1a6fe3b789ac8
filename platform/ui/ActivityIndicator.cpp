/*
 * A twelve-spoke spinner view that is hidden and ignores touches until it is started.
 * startAnimating schedules a repeating timer that advances `phase_` every 1/12 s and asks for a
 * redraw. draw fades each spoke by how far it lies behind `phase_`.
 */
#include "ui/ActivityIndicator.h"

#include <cmath>

#include "base/Timer.h"
#include "gfx/Canvas.h"

namespace ui {

namespace {
constexpr int kSpokes = 12;
// WhiteLarge is 37 points square; Gray and the other styles are 20.
float sideFor(ActivityIndicatorStyle s) { return s == ActivityIndicatorStyle::WhiteLarge ? 37 : 20; }
}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View({0, 0, sideFor(style), sideFor(style)}), style_(style) {
  setUserInteractionEnabled(false);
  setHidden(true);
}

ActivityIndicator::~ActivityIndicator() {
  if (timer_) timer_->invalidate();
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
  if (style == style_) return;
  style_ = style;
  gfx::Point c = center();
  float s = sideFor(style);
  // The new frame keeps the old center.
  setFrame({c.x - s / 2, c.y - s / 2, s, s});
  setNeedsDisplay();
}

gfx::Color ActivityIndicator::color() const {
  return style_ == ActivityIndicatorStyle::Gray ? gfx::Color::gray() : gfx::Color::white();
}

gfx::Size ActivityIndicator::sizeThatFits(gfx::Size) const { return {sideFor(style_), sideFor(style_)}; }

void ActivityIndicator::startAnimating() {
  if (animating_) return;
  animating_ = true;
  setHidden(false);
  // The timer holds only a weak pointer, so it does not keep the view alive. Once the view is
  // gone, the next tick invalidates the timer.
  std::weak_ptr<View> weak = weak_from_this();
  // A repeating timer, not a frame ticker: a spinning indicator must not keep the loop busy.
  timer_ = base::Timer::scheduled(1.0 / 12, true, [weak](base::Timer& t) {
    auto self = std::static_pointer_cast<ActivityIndicator>(weak.lock());
    if (!self) return t.invalidate();
    self->phase_ = (self->phase_ + 1) % kSpokes;
    self->setNeedsDisplay();
  });
}

void ActivityIndicator::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (hidesWhenStopped_) setHidden(true);
  setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
  hidesWhenStopped_ = on;
  // While stopped, the hidden state follows the flag at once.
  if (!animating_) setHidden(on);
}

void ActivityIndicator::draw(gfx::Canvas& canvas) {
  float side = std::min(frame().width(), frame().height());
  float cx = frame().width() / 2, cy = frame().height() / 2;
  float inner = side * 0.25f, outer = side * 0.48f, width = std::max(1.5f, side * 0.08f);
  gfx::Color c = color();
  for (int i = 0; i < kSpokes; ++i) {
    double angle = 2 * M_PI * i / kSpokes;
    // The spoke at `phase_` has age 0 and alpha 1. With `phase_` 3, spoke 2 has age 11 and alpha 1
    // - 0.75*11/12 = 0.3125, the dimmest.
    int age = (i - phase_ + kSpokes) % kSpokes;
    float alpha = 1.0f - 0.75f * static_cast<float>(age) / kSpokes;
    // x uses sin and y uses minus cos, so spoke 0 lies at (cx, cy - r).
    gfx::Point a{cx + inner * static_cast<float>(std::sin(angle)), cy - inner * static_cast<float>(std::cos(angle))};
    gfx::Point b{cx + outer * static_cast<float>(std::sin(angle)), cy - outer * static_cast<float>(std::cos(angle))};
    canvas.drawLine(a, b, width, c.withAlpha(alpha));
  }
}

void ActivityIndicator::dumpFields(base::Value::Dict& node) const { node.set("animating", animating_); }

}  // namespace ui
