#pragma once
// Gesture recognizers attached to views. The window offers each touch sequence to the
// recognizers of the touched view and its ancestors (innermost first) unless a control or a
// scroll view's drag takes the touch. A tap recognizer fires when the finger is lifted within
// 10 points of where it came down; the touched view then gets touchesCancelled instead of
// touchesEnded.

#include <functional>
#include <memory>

#include "gfx/Geometry.h"

namespace ui {

class View;

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
  using Action = std::function<void(GestureRecognizer&)>;
  explicit GestureRecognizer(Action action) : action_(std::move(action)) {}
  virtual ~GestureRecognizer() = default;

  // The view it is attached to (nullptr once detached or gone).
  View* view() const { return view_; }
  std::shared_ptr<View> viewPtr() const;
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool cancelsTouchesInView() const { return cancelsTouches_; }
  void setCancelsTouchesInView(bool on) { cancelsTouches_ = on; }
  gfx::Point locationInView(const View* view) const;   // where the last touch was

  // Touch sequence offered by the window (window points); true when recognized at the end.
  virtual void touchDown(gfx::Point window) { location_ = start_ = window; }
  virtual void touchMoved(gfx::Point window) { location_ = window; }
  virtual bool touchUp(gfx::Point window) = 0;
  void fire();

private:
  friend class View;
  View* view_ = nullptr;
  bool enabled_ = true;
  bool cancelsTouches_ = true;
  Action action_;

protected:
  gfx::Point start_, location_;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
  explicit TapGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}
  // The platform's action without the recognizer argument.
  explicit TapGestureRecognizer(std::function<void()> action)
      : GestureRecognizer([a = std::move(action)](GestureRecognizer&) { if (a) a(); }) {}
  bool touchUp(gfx::Point window) override;
};

}  // namespace ui
