/*
 * Moves a content offset within limits set by the content size, the inset and the frame, driven by
 * drags, the scroll wheel, direct calls and two timed motions. A drag follows the finger,
 * rubber-banding past the edges, and records recent touch samples. On release their velocity
 * either picks a page and runs an ease-out animation to it, or starts a per-frame deceleration
 * with a spring past the edges. Each motion adds an Animator step tagged with motionGeneration_.
 * Bumping that counter in a new start, a catch, a direct set or a finish makes the stale step end.
 * Every offset change goes through setOffsetInternal, and delegate calls report the drag,
 * deceleration and animation phases.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "gfx/Canvas.h"
#include "ui/Animation.h"
#include "ui/Animator.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kSampleWindow = 0.1;        // seconds of finger movement used for the velocity
constexpr float kMinDecelerationSpeed = 30;  // points/s; slower releases just stop
constexpr float kStopSpeed = 8;              // deceleration ends below this speed
// Example: over a 60 Hz frame of about 16.7 ms the speed keeps 0.998^16.7, about 0.967 of itself.
constexpr double kDecelerationRate = 0.998;  // per millisecond, the platform's normal rate
constexpr float kPagingFlickSpeed = 200;     // points/s
constexpr double kSettleDuration = 0.3;
constexpr double kSpring = 180;              // bounce-back spring (critically damped)

// Resistance curve: no overshoot gives 0, and the result grows toward dimension but never reaches
// it. Example: overshoot 100 in a 320 frame gives (1 - 1/1.171875)×320 ≈ 47 points.
float rubber(float overshoot, float dimension) {
  if (dimension <= 0) return 0;
  return (1.0f - 1.0f / (overshoot * 0.55f / dimension + 1.0f)) * dimension;
}
}  // namespace

ScrollView::ScrollView(gfx::Rect frame) : View(frame) { setClipsToBounds(true); }

ScrollView::~ScrollView() = default;

// Packs the offset and the inset into four-value properties so they can go through the View
// property animation path.
View::PropertyValue ScrollView::modelValue(Property p) const {
  switch (p) {
    case Property::ContentOffset: return {offset_.x, offset_.y, 0, 0};
    case Property::ContentInset: return {inset_.top, inset_.left, inset_.bottom, inset_.right};
    default: return View::modelValue(p);
  }
}

gfx::Point ScrollView::presentationContentOffset() const {
  auto v = presentationValue(Property::ContentOffset, modelValue(Property::ContentOffset));
  return {v[0], v[1]};
}

gfx::EdgeInsets ScrollView::presentationContentInset() const {
  auto v = presentationValue(Property::ContentInset, modelValue(Property::ContentInset));
  return {v[0], v[1], v[2], v[3]};
}

void ScrollView::notifyDidScroll() {
  if (auto d = liveDelegate()) d->scrollViewDidScroll(*this);
}

// The single point for offset changes. An equal offset does nothing. Otherwise the window is told
// before the change, then the change hook runs, then the delegate runs if notify is set.
void ScrollView::setOffsetInternal(gfx::Point offset, bool notify) {
  if (offset == offset_) return;
  if (Window* w = window()) w->willScroll(*this);
  offset_ = offset;
  didChangeContentOffset();
  if (notify) notifyDidScroll();
}

void ScrollView::setContentOffset(gfx::Point offset) {
  if (offset == offset_) return;
  // A direct set made outside an animation transaction cancels a running offset animation. When
  // that animation was a settle, the delegate hears that deceleration ended.
  if (motion_ == Motion::Animating && !AnimationTransaction::current()) {
    bool wasDeceleration = animAsDeceleration_;
    motion_ = Motion::None;
    ++motionGeneration_;
    if (wasDeceleration) {
      decelerating_ = false;
      if (auto d = liveDelegate()) d->scrollViewDidEndDecelerating(*this);
    }
  }
  // During a drag the drag is rebased here, so the next finger move continues from the new offset
  // instead of jumping back.
  if (dragging_) {
    dragStartOffset_ = offset;
    dragStartTouch_ = lastTouch_;
  }
  willChangeAnimatedProperty(Property::ContentOffset);
  setOffsetInternal(offset, true);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
  if (!animated) return setContentOffset(offset);
  if (offset == offset_) return;
  // Runs for 0.3 s with ease-out and is reported as a scrolling animation, not as a deceleration.
  startOffsetAnimation(offset, kSettleDuration, false);
}

void ScrollView::setContentSize(gfx::Size size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  // Nothing drawn depends on the size itself (subviews that move repaint where they were and
  // are): a table that learns its rows' heights while scrolling does not repaint all of itself.
  // Content that shrank below a resting offset brings the offset back within it; a finger or a
  // motion in progress settles by its own rules.
  if (dragging_ || tracking_ || motion_ != Motion::None) return;
  // Example: frame height 480 and content 1000 give max 520. If content shrinks to 600 the max
  // becomes 120, and a resting offset of 400 moves to 120.
  const gfx::Point mx = maxContentOffset();
  if (offset_.x > mx.x || offset_.y > mx.y) setContentOffset({std::min(offset_.x, mx.x), std::min(offset_.y, mx.y)});
}

void ScrollView::setContentInset(gfx::EdgeInsets inset) {
  if (inset == inset_) return;
  willChangeAnimatedProperty(Property::ContentInset);
  inset_ = inset;
  setNeedsDisplay();
}

// The minimum is the negative inset, so a top inset of 64 lets the offset reach y -64.
gfx::Point ScrollView::minContentOffset() const { return {-inset_.left, -inset_.top}; }

// The maximum is the content extent plus the far inset minus the frame, never below the minimum.
// Example: content height 1000, no bottom inset and height 568 give 432.
gfx::Point ScrollView::maxContentOffset() const {
  gfx::Point mn = minContentOffset();
  float w = frame().width(), h = frame().height();
  return {std::max(mn.x, contentSize_.width + inset_.right - w), std::max(mn.y, contentSize_.height + inset_.bottom - h)};
}

// alwaysBounce makes an axis scrollable even when its content fits.
bool ScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ || contentSize_.width + inset_.left + inset_.right > frame().width();
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || contentSize_.height + inset_.top + inset_.bottom > frame().height();
}

gfx::Point ScrollView::clampOffset(gfx::Point p) const {
  gfx::Point mn = minContentOffset(), mx = maxContentOffset();
  return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y)};
}

gfx::Point ScrollView::rubberBand(gfx::Point p) const {
  gfx::Point mn = minContentOffset(), mx = maxContentOffset();
  auto axis = [](float v, float lo, float hi, float dim) {
    if (v < lo) return lo - rubber(lo - v, dim);
    if (v > hi) return hi + rubber(v - hi, dim);
    return v;
  };
  return {axis(p.x, mn.x, mx.x, frame().width()), axis(p.y, mn.y, mx.y, frame().height())};
}

void ScrollView::scrollRectToVisible(gfx::Rect rect, bool animated) {
  gfx::Point target = offset_;
  // If the rect starts before the visible span, or is larger than it, its start is aligned to the
  // near edge. Else if it ends past the far edge, its end is aligned there. Otherwise the offset
  // is left alone. Example: height 480, offset 0, rect y 600 to 700 give offset 220.
  auto axis = [](float& off, float rmin, float rmax, float size, float insetLo, float insetHi) {
    float visLo = off + insetLo, visHi = off + size - insetHi;
    if (rmin < visLo || rmax - rmin > visHi - visLo)
      off = rmin - insetLo;
    else if (rmax > visHi)
      off = rmax - size + insetHi;
  };
  axis(target.x, rect.minX(), rect.maxX(), frame().width(), 0, 0);
  axis(target.y, rect.minY(), rect.maxY(), frame().height(), 0, 0);
  target = clampOffset(target);
  setContentOffset(target, animated);
}

// ---------------------------------------------------------------- dragging

void ScrollView::panBegan(const Touch& touch) {
  // A new touch stops any running motion before the drag starts.
  catchMotion();
  dragging_ = tracking_ = true;
  dragStartOffset_ = offset_;
  dragStartTouch_ = lastTouch_ = touch.location;
  samples_.clear();
  samples_.push_back({touch.location, touch.timestamp});
  if (auto d = liveDelegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::panMoved(const Touch& touch) {
  if (!dragging_) return;
  lastTouch_ = touch.location;
  // Each axis that cannot scroll ignores finger movement along it.
  gfx::Point t = touch.location - dragStartTouch_;
  gfx::Point raw = dragStartOffset_;
  if (canScrollHorizontally()) raw.x -= t.x;
  if (canScrollVertically()) raw.y -= t.y;
  gfx::Point next = bounces_ ? rubberBand(raw) : clampOffset(raw);
  samples_.push_back({touch.location, touch.timestamp});
  while (samples_.size() > 2 && touch.timestamp - samples_.front().time > kSampleWindow) samples_.pop_front();
  setOffsetInternal(next, true);
}

// Uses only the oldest and newest samples. Example: the finger rises 60 points in 0.1 s, giving a
// content velocity of +600 points/s in y.
gfx::Point ScrollView::releaseVelocity() const {
  if (samples_.size() < 2) return {};
  const Sample& a = samples_.front();
  const Sample& b = samples_.back();
  double dt = b.time - a.time;
  if (dt <= 1e-6) return {};
  // Content moves against the finger.
  gfx::Point v{static_cast<float>(-(b.position.x - a.position.x) / dt), static_cast<float>(-(b.position.y - a.position.y) / dt)};
  if (!canScrollHorizontally()) v.x = 0;
  if (!canScrollVertically()) v.y = 0;
  return v;
}

// One page equals the frame size. A flick faster than 200 points/s goes to the next or previous
// page, and a slower release goes to the nearest page. The result stays within one page of where
// the drag began and within the offset limits. Example: page 320, start 640, offset 700, velocity
// 300 give page 3, offset 960.
gfx::Point ScrollView::pageTarget(gfx::Point v) const {
  auto axis = [](float off, float start, float vel, float page, float lo, float hi) {
    if (page <= 0) return off;
    float startPage = std::round(start / page);
    float p;
    if (vel > kPagingFlickSpeed)
      p = std::floor(off / page) + 1;
    else if (vel < -kPagingFlickSpeed)
      p = std::ceil(off / page) - 1;
    else
      p = std::round(off / page);
    p = std::clamp(p, startPage - 1, startPage + 1);
    return std::clamp(p * page, lo, hi);
  };
  gfx::Point mn = minContentOffset(), mx = maxContentOffset();
  return {axis(offset_.x, dragStartOffset_.x, v.x, frame().width(), mn.x, mx.x),
          axis(offset_.y, dragStartOffset_.y, v.y, frame().height(), mn.y, mx.y)};
}

void ScrollView::panEnded(const Touch& touch) {
  if (!dragging_) return;
  tracking_ = false;
  samples_.push_back({touch.location, touch.timestamp});
  while (samples_.size() > 2 && touch.timestamp - samples_.front().time > kSampleWindow) samples_.pop_front();
  gfx::Point v = releaseVelocity();
  // Keeps the view alive while the delegate callbacks run.
  auto keep = weak_from_this().lock();
  if (paging_) {
    gfx::Point target = pageTarget(v);
    bool willDecelerate = !(target == offset_);
    if (auto d = liveDelegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    dragging_ = false;
    if (!willDecelerate) return;
    decelerating_ = true;
    if (auto d = liveDelegate()) d->scrollViewWillBeginDecelerating(*this);
    startOffsetAnimation(target, kSettleDuration, true);
    return;
  }
  // A release past the limits always settles, so the spring brings the offset back even with no
  // velocity.
  bool outside = !(clampOffset(offset_) == offset_);
  // Example: velocity (20, 20) has a speed of about 28.3, below 30, so the view just stops unless
  // it is past an edge.
  bool moving = std::hypot(v.x, v.y) > kMinDecelerationSpeed;
  bool willDecelerate = outside || moving;
  if (auto d = liveDelegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
  dragging_ = false;
  if (!willDecelerate) return;
  decelerating_ = true;
  if (auto d = liveDelegate()) d->scrollViewWillBeginDecelerating(*this);
  startDeceleration(moving ? v : gfx::Point{});
}

// The cancel is handled as a release at the last seen location, which adds no finger movement.
void ScrollView::panCancelled(const Touch& touch) { panEnded({lastTouch_, touch.timestamp}); }

// Returns whether a motion was running. decelerating_ is cleared without any delegate end call.
bool ScrollView::catchMotion() {
  if (motion_ == Motion::None) return false;
  motion_ = Motion::None;
  ++motionGeneration_;
  decelerating_ = false;
  return true;
}

// Settles a resting offset to the nearest page when paging, with zero velocity, or else back
// within the limits. It is reported as deceleration and does nothing if the offset is already
// there.
void ScrollView::releaseWithoutDrag() {
  gfx::Point target = paging_ ? pageTarget({}) : clampOffset(offset_);
  if (target == offset_) return;
  decelerating_ = true;
  if (auto d = liveDelegate()) d->scrollViewWillBeginDecelerating(*this);
  startOffsetAnimation(target, kSettleDuration, true);
}

// Wheel motion applies at once and is clamped, with no rubber band.
void ScrollView::scrollWheel(float dx, float dy) {
  if (!scrollEnabled_) return;
  catchMotion();
  gfx::Point next = offset_;
  if (canScrollHorizontally()) next.x += dx;
  if (canScrollVertically()) next.y += dy;
  setOffsetInternal(clampOffset(next), true);
}

// ---------------------------------------------------------------- motion

void ScrollView::startDeceleration(gfx::Point velocity) {
  motion_ = Motion::Decelerating;
  int gen = ++motionGeneration_;
  velocity_ = velocity;
  lastStep_ = base::RunLoop::main().now();
  std::weak_ptr<View> weak = weak_from_this();
  Animator::shared().addStep([weak, gen](double now) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    // The step ends, returning false, once the view is gone or the generation has moved on.
    if (!self || self->motionGeneration_ != gen) return false;
    return self->stepDeceleration(now);
  });
}

bool ScrollView::stepDeceleration(double now) {
  double dt = now - lastStep_;
  lastStep_ = now;
  // A zero or negative time step skips this frame but keeps the step going.
  if (dt <= 0) return true;
  gfx::Point mn = minContentOffset(), mx = maxContentOffset();
  gfx::Point p = offset_;
  bool settled = true;
  auto axis = [&](float& pos, float& vel, float lo, float hi) {
    // Each frame is split into four sub-steps to keep the spring integration steady.
    const int steps = 4;
    double h = dt / steps;
    for (int i = 0; i < steps; ++i) {
      float edge = pos < lo ? lo : pos > hi ? hi : pos;
      if (edge != pos && !bounces_) {
        pos = edge;
        vel = 0;
      } else if (edge != pos) {
        // Beyond the edge: a critically damped spring pulls back.
        double a = -kSpring * (pos - edge) - 2 * std::sqrt(kSpring) * vel;
        vel += static_cast<float>(a * h);
        pos += static_cast<float>(vel * h);
        // Snaps to the edge once it is within half a point and slower than 32 points/s.
        if (std::abs(pos - edge) < 0.5f && std::abs(vel) < kStopSpeed * 4) {
          pos = edge;
          vel = 0;
        }
      } else {
        // Example: a 16.7 ms frame gives sub-steps of about 4.17 ms, each keeping about 0.9917 of
        // the speed.
        vel *= static_cast<float>(std::pow(kDecelerationRate, h * 1000));
        pos += static_cast<float>(vel * h);
        if (std::abs(vel) < kStopSpeed) vel = 0;
      }
    }
    // The motion is settled only when both axes have stopped inside the limits.
    if (vel != 0 || pos < lo || pos > hi) settled = false;
  };
  axis(p.x, velocity_.x, mn.x, mx.x);
  axis(p.y, velocity_.y, mn.y, mx.y);
  setOffsetInternal(p, true);
  if (!settled) return true;
  finishMotion();
  return false;
}

void ScrollView::startOffsetAnimation(gfx::Point target, double duration, bool asDeceleration) {
  motion_ = Motion::Animating;
  int gen = ++motionGeneration_;
  animFrom_ = offset_;
  animTo_ = target;
  animBegin_ = base::RunLoop::main().now();
  animDuration_ = duration;
  animAsDeceleration_ = asDeceleration;
  std::weak_ptr<View> weak = weak_from_this();
  Animator::shared().addStep([weak, gen](double now) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!self || self->motionGeneration_ != gen) return false;
    return self->stepOffsetAnimation(now);
  });
}

bool ScrollView::stepOffsetAnimation(double now) {
  // A zero duration jumps straight to the target.
  double t = animDuration_ > 0 ? (now - animBegin_) / animDuration_ : 1;
  double e = applyCurve(AnimationCurve::EaseOut, t);
  gfx::Point p{static_cast<float>(animFrom_.x + (animTo_.x - animFrom_.x) * e),
               static_cast<float>(animFrom_.y + (animTo_.y - animFrom_.y) * e)};
  // Lands exactly on the target, with no rounding left from the curve.
  if (t >= 1) p = animTo_;
  setOffsetInternal(p, true);
  if (t < 1) return true;
  finishMotion();
  return false;
}

void ScrollView::finishMotion() {
  Motion was = motion_;
  // Decelerations and settle animations report that deceleration ended. A plain animated
  // setContentOffset reports that the scrolling animation ended.
  bool asDeceleration = was == Motion::Decelerating || animAsDeceleration_;
  motion_ = Motion::None;
  ++motionGeneration_;
  auto keep = weak_from_this().lock();
  if (asDeceleration) {
    decelerating_ = false;
    if (auto d = liveDelegate()) d->scrollViewDidEndDecelerating(*this);
  } else {
    if (auto d = liveDelegate()) d->scrollViewDidEndScrollingAnimation(*this);
  }
}

// Draws nothing itself, as content is drawn by subviews.
void ScrollView::draw(gfx::Canvas&) {}

void ScrollView::dumpFields(base::Value::Dict& node) const {
  // Offset and inset are read through presentationValue, like the presentation accessors, while
  // the content size comes from the model field.
  gfx::Point o = presentationContentOffset();
  gfx::EdgeInsets in = presentationContentInset();
  node.set("contentOffset", base::Value::Array{o.x, o.y});
  node.set("contentSize", base::Value::Array{contentSize_.width, contentSize_.height});
  node.set("contentInset", base::Value::Array{in.top, in.left, in.bottom, in.right});
}

}  // namespace ui
