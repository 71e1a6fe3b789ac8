#pragma once
// The one window: the root controller's view fills it; overlays (alerts, HUDs, toasts) are
// subviews added above it; the keyboard and its accessory view come last. The host feeds
// input through touchDown/touchMoved/touchUp, scrollWheel, typeText and key, and draws with
// render() whenever needsDisplay() says something changed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Damage.h"
#include "ui/View.h"

namespace gfx {
class Surface;
}

namespace ui {

class Keyboard;
class ScrollView;
class GestureRecognizer;

enum class Key { Return, Backspace, Tab };

class Window : public View {
public:
  explicit Window(gfx::Rect frame);
  ~Window() override;
  std::string className() const override { return "Window"; }

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  void setRootViewController(std::shared_ptr<ViewController> vc);
  // Becomes the application's key window and shows the root (appearance calls run).
  void makeKeyAndVisible();
  bool isKeyWindow() const;
  bool isVisible() const { return visible_; }

  // --- First responder and keyboard ---
  View* firstResponder() const { return firstResponder_; }
  // Called by responders (text fields) when they take or give up first responder status.
  void setFirstResponder(View* responder);
  const std::shared_ptr<Keyboard>& keyboard() const { return keyboard_; }

  // --- Host input (window points) ---
  void touchDown(gfx::Point p);
  void touchMoved(gfx::Point p);
  void touchUp(gfx::Point p);
  void touchCancel();
  void scrollWheel(gfx::Point at, float dx, float dy);
  void typeText(const std::string& utf8);
  void key(Key k);
  static constexpr float kDragThreshold = 10;

  // --- Drawing ---
  bool needsDisplay() const { return dirty_ || !damage_.isEmpty(); }
  // Everything is redrawn next time.
  void markDirty() { dirty_ = true; }
  // Only what `view` draws changed (call before and after it moves); views call this from setNeedsDisplay.
  void invalidateView(const View& view);
  // Call before a scroll view's offset changes: its drawn pixels may then be moved instead of redrawn.
  void willScroll(const ScrollView& scrollView);
  // Draws into `surface` (sized pixels = points x scale) when something changed, or when
  // `force`; returns whether it drew. Drawing into the same surface as last time repaints
  // only what changed; any other surface, or `force`, gets everything.
  bool render(gfx::Surface& surface, bool force = false);
  float scale() const { return scale_; }
  void setScale(float s) { scale_ = s; dirty_ = true; }
  int renderCount() const { return renderCount_; }

  // Keeps overlays (keyboard, alerts) on top after something else was added.
  void didAddSubview(View& v) override;

  // --- Screens over the root (a kit's full-window screens) and rotation (WindowRotation.cpp) ---
  // Puts `vc`'s view over the window's content, sized to the window, with appearance calls;
  // it then decides rotation and follows the device if it agrees.
  void presentOverlayController(std::shared_ptr<ViewController> vc);
  void dismissOverlayController(const ViewController* vc);
  const std::vector<std::shared_ptr<ViewController>>& overlayControllers() const { return overlays_; }
  // The screen that decides rotation: the front overlay, else the root.
  std::shared_ptr<ViewController> rotationController() const;
  // Follows the device (the key window does on its notification): when the deciding screen
  // agrees to turn (shouldAutorotate and its supported orientations), it and its visible
  // children hear will-rotate, the application's orientation changes, then did-rotate.
  // Views keep their portrait layout and drawing.
  void deviceOrientationDidChange();
  static constexpr double kRotationDuration = 0.3;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  struct TouchState {
    TouchState() {}   // declared, so clang 14 sees it constructible inside Window (std::optional)
    std::shared_ptr<View> hit;
    std::vector<std::shared_ptr<ScrollView>> scrollViews;   // innermost first
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    std::shared_ptr<ScrollView> panning;
    gfx::Point start;
    bool caughtMotion = false;
    bool insideControl = false;
  };
  Touch makeTouch(gfx::Point p) const;
  std::shared_ptr<ScrollView> pickScrollView(gfx::Point delta) const;
  bool holdsLastFrame(const gfx::Surface& surface) const;
  void rememberFrame(const gfx::Surface& surface);
  void repaint(gfx::Surface& surface, std::vector<gfx::Rect> rects);

  void observeDeviceOrientation();

  std::shared_ptr<ViewController> root_;
  std::vector<std::shared_ptr<ViewController>> overlays_;
  std::shared_ptr<int> orientationObserver_;
  bool visible_ = false;
  View* firstResponder_ = nullptr;
  std::shared_ptr<Keyboard> keyboard_;
  std::optional<TouchState> touch_;
  bool dirty_ = true;
  Damage damage_;
  // The surface drawn last and a few of its pixels, to tell it still holds that drawing.
  const gfx::Surface* lastSurface_ = nullptr;
  float lastScale_ = 0;
  std::vector<uint32_t> lastSamples_;
  float scale_ = 2;
  int renderCount_ = 0;
};

}  // namespace ui
