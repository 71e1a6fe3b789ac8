#pragma once
// The drawing attributes of a view that a phone platform keeps on its backing layer:
// corners, border, clipping, shadow, and key-frame animations of the position. A Layer is
// part of its View (View::layer()); changing it marks the view for redrawing.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace ui {

class View;

// A key-frame animation of the layer's position (its centre in the parent's coordinates).
// keyTimes are fractions of the duration, one per value. Before the first key time the
// first value holds; between key times the position moves linearly; after the last the
// animation is over and the view shows its own position again. The view's own (model)
// position is never changed by it.
struct KeyframeAnimation {
  std::vector<gfx::Point> values;
  std::vector<double> keyTimes;
  double duration = 0.25;
  double beginTime = 0;   // filled in by Layer::addAnimation (run loop clock)

  // The position at `now`, or nothing when the animation is not running at that time.
  std::optional<gfx::Point> valueAt(double now) const;
};

class Layer {
public:
  explicit Layer(View& owner) : view_(owner) {}
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float r);
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float w);
  gfx::Color borderColor() const { return borderColor_; }
  void setBorderColor(gfx::Color c);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool m);

  gfx::Color shadowColor() const { return shadowColor_; }   // default opaque black
  void setShadowColor(gfx::Color c);
  gfx::Size shadowOffset() const { return shadowOffset_; }  // default (0, -3)
  void setShadowOffset(gfx::Size s);
  float shadowRadius() const { return shadowRadius_; }      // default 3
  void setShadowRadius(float r);
  float shadowOpacity() const { return shadowOpacity_; }    // default 0: no shadow
  void setShadowOpacity(float o);
  const std::optional<gfx::Rect>& shadowPath() const { return shadowPath_; }  // a rectangle in bounds coordinates
  void setShadowPath(std::optional<gfx::Rect> path);
  bool hasShadow() const { return shadowOpacity_ > 0 && shadowColor_.a > 0; }

  // Starts `anim` now under `key`, replacing an animation with the same key.
  void addAnimation(KeyframeAnimation anim, const std::string& key);
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  const KeyframeAnimation* animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  // The position shown at `now` when a running key-frame animation moves it.
  std::optional<gfx::Point> presentationPosition(double now) const;
  // Drops finished animations; true while one is still running.
  bool pruneAnimations(double now);

private:
  void changed();

  View& view_;
  float cornerRadius_ = 0;
  float borderWidth_ = 0;
  gfx::Color borderColor_ = gfx::Color::black();
  bool masksToBounds_ = false;
  gfx::Color shadowColor_ = gfx::Color::black();
  gfx::Size shadowOffset_{0, -3};
  float shadowRadius_ = 3;
  float shadowOpacity_ = 0;
  std::optional<gfx::Rect> shadowPath_;
  std::map<std::string, KeyframeAnimation> animations_;
};

}  // namespace ui
