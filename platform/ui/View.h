#pragma once
// The retained view tree. A view keeps its geometry in its parent's coordinates (frame) and
// its own (bounds, whose origin scroll views move); painting is split into the view's own
// drawing (draw) and its children's (render walks the tree). Changes mark the window dirty;
// the window redraws in one pass when the host asks (Window::render).
//
// Animated properties (frame/centre, alpha, and a scroll view's offset and insets) have a
// model value, which a setter changes at once, and a presentation value, which follows an
// animation (ui::animate) over time on the run loop's clock. Hit testing uses model values;
// drawing and the view-tree dump use presentation values.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/Layer.h"

namespace gfx {
class Canvas;
}

namespace ui {

class GestureRecognizer;
class ViewController;
class Window;

// One finger on the screen, in window points.
struct Touch {
  gfx::Point location;   // window coordinates
  double timestamp = 0;  // run loop clock
};

// Bits of View::autoresizingMask: which margins and sizes follow the parent's size change.
namespace Autoresizing {
constexpr unsigned None = 0;
constexpr unsigned FlexibleLeftMargin = 1u << 0;
constexpr unsigned FlexibleWidth = 1u << 1;
constexpr unsigned FlexibleRightMargin = 1u << 2;
constexpr unsigned FlexibleTopMargin = 1u << 3;
constexpr unsigned FlexibleHeight = 1u << 4;
constexpr unsigned FlexibleBottomMargin = 1u << 5;
}  // namespace Autoresizing

class View : public std::enable_shared_from_this<View> {
public:
  explicit View(gfx::Rect frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Kind name for the dump ("View", "Label", ...).
  virtual std::string className() const { return "View"; }

  // --- Geometry (model values) ---
  gfx::Rect frame() const { return frame_; }
  void setFrame(gfx::Rect frame);
  gfx::Rect bounds() const { return {boundsOrigin(), frame_.size}; }
  void setBounds(gfx::Rect bounds);   // keeps the centre; the origin only matters for scroll views
  gfx::Point center() const { return frame_.center(); }
  void setCenter(gfx::Point c);
  // Presentation values: what is on screen at this moment.
  gfx::Rect presentationFrame() const;
  float presentationAlpha() const;
  virtual gfx::Point presentationBoundsOrigin() const { return boundsOrigin(); }

  // --- Hierarchy ---
  void addSubview(const std::shared_ptr<View>& view);   // to the front; moves it if it has a parent
  void insertSubview(const std::shared_ptr<View>& view, size_t index);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void removeFromSuperview();
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }  // back to front
  std::shared_ptr<View> superview() const;
  View* superviewPtr() const { return parent_; }
  bool isDescendantOf(const View* ancestor) const;
  Window* window() const;   // the window this view is in, or nullptr
  // The view itself or the first descendant (depth first) carrying `tag`.
  std::shared_ptr<View> viewWithTag(int tag);

  // --- Appearance ---
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  float alpha() const { return alpha_; }
  void setAlpha(float alpha);
  const std::optional<gfx::Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<gfx::Color> color);   // nullopt: none (transparent)
  bool clipsToBounds() const { return layer_.masksToBounds(); }
  void setClipsToBounds(bool clip) { layer_.setMasksToBounds(clip); }
  Layer& layer() { return layer_; }
  const Layer& layer() const { return layer_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // --- Layout ---
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  virtual gfx::Size sizeThatFits(gfx::Size size) const { return frame_.size; }
  void sizeToFit();   // keeps the origin
  void setNeedsLayout() { layoutSubviews(); }
  // Called after the size changed (subviews already autoresized) and by setNeedsLayout.
  virtual void layoutSubviews() {}

  // --- Input ---
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
  // The deepest visible, interactive view containing `point` (in this view's bounds
  // coordinates), front subviews first; nullptr when the point is outside.
  virtual std::shared_ptr<View> hitTest(gfx::Point point);
  virtual bool pointInside(gfx::Point point) const;
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
  // Touch handling; by default passed on to the next responder (the view's controller, then the superview).
  virtual void touchesBegan(const Touch& touch);
  virtual void touchesMoved(const Touch& touch);
  virtual void touchesEnded(const Touch& touch);
  virtual void touchesCancelled(const Touch& touch);
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return false; }
  virtual bool resignFirstResponder() { return true; }
  bool isFirstResponder() const;
  // Asks the first responder inside this view (itself included) to resign; true if one did.
  bool endEditing();

  // --- Coordinates (model values) ---
  // `from` nullptr means window coordinates.
  gfx::Point convertPoint(gfx::Point p, const View* from) const;
  gfx::Point convertPointTo(gfx::Point p, const View* to) const;
  gfx::Rect convertRect(gfx::Rect r, const View* from) const;
  gfx::Rect convertRectTo(gfx::Rect r, const View* to) const;
  // Where the view's bounds are drawn in the window right now (presentation values).
  gfx::Rect presentationFrameInWindow() const;

  // --- Drawing ---
  // Marks what the view draws as changed; call before and after a change that moves it.
  void setNeedsDisplay();
  // Marks the whole window changed: for changes whose old area is not known (animations).
  void setNeedsFullDisplay();
  // Draws this view and its subviews; the canvas origin is the parent's bounds origin.
  void render(gfx::Canvas& canvas);

  // --- Dump ---
  // The owning app class ("TNMainViewController") for the dump; children inherit it.
  const std::string& owner() const { return owner_; }
  void setOwner(std::string owner) { owner_ = std::move(owner); }
  const std::string& outletName() const { return outlet_; }
  void setOutletName(std::string name) { outlet_ = std::move(name); }
  // Adds this kind's own fields to a dump node (design notes: "text", "font", ...).
  virtual void dumpFields(base::Value::Dict& node) const;

  // The controller whose root view this is (the next responder), if any.
  std::shared_ptr<ViewController> viewController() const { return controller_.lock(); }
  void setViewController(const std::weak_ptr<ViewController>& vc) { controller_ = vc; }

  // --- Animation plumbing (used by ui::animate and the animator) ---
  enum class Property { Frame, Alpha, ContentOffset, ContentInset };
  using PropertyValue = std::array<float, 4>;
  // Drops finished property animations; true while one is still running.
  bool pruneAnimations(double now);
  bool hasRunningAnimations(double now) const;

protected:
  // Own drawing in local coordinates: (0, 0) is the top-left of the view, the bounds origin
  // is not applied. Background, border, corners and shadow are drawn by render().
  virtual void draw(gfx::Canvas& canvas) {}
  virtual gfx::Point boundsOrigin() const { return {}; }
  virtual void setBoundsOrigin(gfx::Point) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View&) {}
  // The model value of an animated property (scroll views add theirs).
  virtual PropertyValue modelValue(Property p) const;
  // Presentation value of `p`, whose model value is `model`.
  PropertyValue presentationValue(Property p, const PropertyValue& model) const;
  // Call BEFORE changing the model value of an animated property: inside an animation block
  // this starts an animation from the current presentation value; outside it drops any
  // running animation of the property (the change shows at once).
  void willChangeAnimatedProperty(Property p);
  enum class TouchPhase { Began, Moved, Ended, Cancelled };
  void passTouchToNextResponder(TouchPhase phase, const Touch& touch);

private:
  struct PropertyAnimation {
    Property property;
    PropertyValue from;
    double begin = 0;
    double duration = 0;
    int curve = 0;   // AnimationCurve
  };
  friend class AnimationTransaction;
  void insertAt(const std::shared_ptr<View>& view, size_t index);
  gfx::Rect paintedArea(const gfx::Rect& local) const;
  // Frame as drawn now: the presentation frame, moved by a running position animation.
  gfx::Rect renderedFrame() const;
  // The part of `local` that an opaque background paints over once the view's shadow is down:
  // its own, or the largest one of its subviews, looking `depth` levels down (a container's
  // full-size content). Empty if none.
  static constexpr int kCoverDepth = 4;
  gfx::Rect opaqueCover(const gfx::Rect& local, float radius, int depth) const;
  void renderClipped(gfx::Canvas& canvas, const gfx::Rect& local, float alpha, float radius, const gfx::Rect& clip);
  void resizeSubviews(gfx::Size oldSize);
  void autoresize(gfx::Size oldParent, gfx::Size newParent);
  void notifyMovedToWindow();

  gfx::Rect frame_;
  View* parent_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  bool hidden_ = false;
  float alpha_ = 1;
  std::optional<gfx::Color> backgroundColor_;
  int tag_ = 0;
  bool userInteractionEnabled_ = true;
  unsigned autoresizingMask_ = Autoresizing::None;
  bool autoresizesSubviews_ = true;
  Layer layer_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::string owner_;
  std::string outlet_;
  std::weak_ptr<ViewController> controller_;
  std::vector<PropertyAnimation> animations_;
};

}  // namespace ui
