/*
 * Lets recognizers find their view and run their action, and decides a tap by how far the finger
 * travelled.
 */
#include "ui/GestureRecognizer.h"

#include <cmath>

#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

std::shared_ptr<View> GestureRecognizer::viewPtr() const { return view_ ? view_->weak_from_this().lock() : nullptr; }

gfx::Point GestureRecognizer::locationInView(const View* view) const {
  return view ? view->convertPoint(location_, nullptr) : location_;
}

void GestureRecognizer::fire() {
  if (!enabled_ || !action_) return;
  // The recognizer and a copy of its action stay alive while the action runs, even if the action
  // detaches or replaces it.
  auto keep = shared_from_this();
  auto action = action_;
  action(*this);
}

bool TapGestureRecognizer::touchUp(gfx::Point window) {
  location_ = window;
  // Example: down at (0, 0) and up at (6, 8) is 10 points, a tap when kDragThreshold is at least
  // 10.
  return std::hypot(window.x - start_.x, window.y - start_.y) <= Window::kDragThreshold;
}

}  // namespace ui
