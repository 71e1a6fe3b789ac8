/*
 * Each setter stores a changed value and marks the whole view for redrawing. Key-frame animations
 * are kept by key and stamped with the run loop clock when added, and their view is registered
 * with Animator::shared(). presentationPosition reads the running animations, and pruneAnimations
 * drops the finished ones, both against a time on that clock.
 */
#include "ui/Layer.h"

#include "base/RunLoop.h"
#include "ui/Animator.h"
#include "ui/View.h"

namespace ui {

std::optional<gfx::Point> KeyframeAnimation::valueAt(double now) const {
  // Without values or with a non-positive duration there is no animation.
  if (values.empty() || duration <= 0) return std::nullopt;
  double t = (now - beginTime) / duration;
  // t is the fraction of the duration elapsed; from t = 1 on the animation is over.
  if (t < 0 || t >= 1) return std::nullopt;
  size_t n = std::min(values.size(), keyTimes.size());
  // Without key times the first value holds for the whole duration.
  if (n == 0) return values.front();
  if (t <= keyTimes[0]) return values[0];
  for (size_t i = 1; i < n; ++i) {
    if (t <= keyTimes[i]) {
      double span = keyTimes[i] - keyTimes[i - 1];
      // For keyTimes {0, 0.5, 1} and values (0,0), (100,0), (100,100), t = 0.75 falls in the
      // second span with f = 0.5, giving (100, 50). A zero-length span jumps to its later value.
      double f = span > 0 ? (t - keyTimes[i - 1]) / span : 1.0;
      const gfx::Point& a = values[i - 1];
      const gfx::Point& b = values[i];
      return gfx::Point{static_cast<float>(a.x + (b.x - a.x) * f), static_cast<float>(a.y + (b.y - a.y) * f)};
    }
  }
  // Past the last key time used, the last value holds; values or key times beyond the shorter list
  // are ignored.
  return values[n - 1];
}

// Shadows and borders reach outside the view by amounts that change here: redraw everything.
void Layer::changed() { view_.setNeedsFullDisplay(); }

void Layer::setCornerRadius(float r) {
  if (r == cornerRadius_) return;
  cornerRadius_ = r;
  changed();
}
void Layer::setBorderWidth(float w) {
  if (w == borderWidth_) return;
  borderWidth_ = w;
  changed();
}
void Layer::setBorderColor(gfx::Color c) {
  if (c == borderColor_) return;
  borderColor_ = c;
  changed();
}
void Layer::setMasksToBounds(bool m) {
  if (m == masksToBounds_) return;
  masksToBounds_ = m;
  changed();
}
void Layer::setShadowColor(gfx::Color c) {
  if (c == shadowColor_) return;
  shadowColor_ = c;
  changed();
}
void Layer::setShadowOffset(gfx::Size s) {
  if (s == shadowOffset_) return;
  shadowOffset_ = s;
  changed();
}
void Layer::setShadowRadius(float r) {
  if (r == shadowRadius_) return;
  shadowRadius_ = r;
  changed();
}
void Layer::setShadowOpacity(float o) {
  if (o == shadowOpacity_) return;
  shadowOpacity_ = o;
  changed();
}
void Layer::setShadowPath(std::optional<gfx::Rect> path) {
  if (path == shadowPath_) return;
  shadowPath_ = path;
  changed();
}

void Layer::addAnimation(KeyframeAnimation anim, const std::string& key) {
  anim.beginTime = base::RunLoop::main().now();
  animations_[key] = std::move(anim);
  // A view not owned by a shared_ptr can't be locked and isn't watched.
  if (auto self = view_.weak_from_this().lock()) Animator::shared().watch(self);
  changed();
}

void Layer::removeAnimation(const std::string& key) {
  if (animations_.erase(key)) changed();
}

void Layer::removeAllAnimations() {
  if (animations_.empty()) return;
  animations_.clear();
  changed();
}

const KeyframeAnimation* Layer::animationForKey(const std::string& key) const {
  auto it = animations_.find(key);
  return it == animations_.end() ? nullptr : &it->second;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, a] : animations_) keys.push_back(k);
  return keys;
}

std::optional<gfx::Point> Layer::presentationPosition(double now) const {
  std::optional<gfx::Point> result;
  for (const auto& [k, a] : animations_) {
    // With several running animations, the one with the greatest key wins, since the map iterates
    // in key order.
    if (auto p = a.valueAt(now)) result = p;
  }
  return result;
}

bool Layer::pruneAnimations(double now) {
  for (auto it = animations_.begin(); it != animations_.end();) {
    // Finished means at or past beginTime + duration, the same point where valueAt stops returning
    // a position.
    if (now >= it->second.beginTime + it->second.duration) {
      it = animations_.erase(it);
    } else {
      ++it;
    }
  }
  return !animations_.empty();
}

}  // namespace ui
