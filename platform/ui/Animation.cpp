/*
 * Block animations keep the innermost transaction in g_current. animate() installs a stack
 * transaction while `changes` runs; setters then record their views in it. Each recorded view goes
 * to the Animator to be redrawn, and the completion is scheduled. performWithoutAnimation()
 * installs a disabled transaction, which current() hides.
 */
#include "ui/Animation.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "ui/Animator.h"

namespace ui {

namespace {
// Points at a stack object; it is only valid while a `changes` block runs.
AnimationTransaction* g_current = nullptr;
}

AnimationTransaction* AnimationTransaction::current() {
  // A disabled transaction yields nullptr, so setters apply at once even inside an animate()
  // block.
  return g_current && !g_current->disabled_ ? g_current : nullptr;
}

void AnimationTransaction::record(View& view, View::Property, const View::PropertyValue&) {
  auto self = view.weak_from_this();
  // Checking owner_before both ways compares ownership, so a view is recorded once even when
  // several of its properties change.
  for (auto& w : views_)
    if (!w.owner_before(self) && !self.owner_before(w)) return;
  views_.push_back(self);
}

double applyCurve(AnimationCurve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (curve) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return t * t;
    case AnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    // At t = 0.5 this gives 0.5; at t = 0.25 it gives 0.15625.
    case AnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}

void animate(double duration, double delay, const std::function<void()>& changes, std::function<void(bool)> completion,
             AnimationCurve curve) {
  AnimationTransaction tx;
  tx.begin_ = base::RunLoop::main().now() + std::max(0.0, delay);
  tx.duration_ = std::max(0.0, duration);
  tx.curve_ = curve;
  // The outer pointer is restored after `changes`, so an enclosing block sees its own transaction
  // again.
  AnimationTransaction* outer = g_current;
  g_current = &tx;
  if (changes) changes();
  g_current = outer;

  for (auto& w : tx.views_)
    if (auto v = w.lock()) Animator::shared().watch(v);
  double end = tx.begin_ + tx.duration_;
  if (!completion) return;
  // When nothing is left to wait for, the completion is posted to the run loop rather than run
  // inline.
  if (end <= base::RunLoop::main().now()) {
    base::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
    return;
  }
  Animator::shared().addStep([end, completion = std::move(completion)](double now) {
    // The 1e-9 tolerance makes a frame landing exactly at `end` count as finished.
    if (now + 1e-9 < end) return true;
    completion(true);
    return false;
  });
}

void animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
  animate(duration, 0, changes, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes) {
  AnimationTransaction off;
  off.disabled_ = true;
  AnimationTransaction* outer = g_current;
  g_current = &off;
  if (changes) changes();
  g_current = outer;
}

}  // namespace ui
