/*
 * Turns one touch sequence into highlight changes and control events: touchesBegan starts
 * tracking, highlights and sends TouchDown, touchesMoved re-highlights while the finger stays
 * within the slop area, and touchesEnded or touchesCancelled stop tracking, clear the highlight
 * and send TouchUpInside, TouchUpOutside or TouchCancel. The enabled, selected and highlighted
 * flags are folded into ControlState bits by state(). Each registered action is stored as a sender
 * action paired with its event.
 */
#include "ui/Control.h"

namespace ui {

namespace {
// How far outside its bounds a finger may wander and still count as inside.
constexpr float kTrackingSlop = 70;
}  // namespace

Control::Control(gfx::Rect frame) : View(frame) {}

void Control::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Disabling drops the highlight, so a control disabled mid-touch does not stay pressed.
  if (!on) highlighted_ = false;
  setNeedsDisplay();
}

void Control::setSelected(bool on) {
  if (on == selected_) return;
  selected_ = on;
  setNeedsDisplay();
}

void Control::setHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  setNeedsDisplay();
}

unsigned Control::state() const {
  // Example: highlighted and selected gives 1 | 4 = 5, and a disabled idle control gives 2.
  unsigned s = ControlState::Normal;
  if (highlighted_) s |= ControlState::Highlighted;
  if (!enabled_) s |= ControlState::Disabled;
  if (selected_) s |= ControlState::Selected;
  return s;
}

void Control::addTarget(Action action, ControlEvent event) {
  if (!action) return;
  // A plain action is wrapped so every target has the sender signature; empty functions were
  // ignored above.
  targets_.push_back({event, [a = std::move(action)](Control&) { a(); }});
}

void Control::addTarget(SenderAction action, ControlEvent event) {
  if (!action) return;
  targets_.push_back({event, std::move(action)});
}

void Control::removeAllTargets() { targets_.clear(); }

void Control::sendActionsForControlEvent(ControlEvent event) {
  // An action may remove this control from its window: keep it alive and iterate a copy.
  auto keep = weak_from_this().lock();
  auto targets = targets_;
  for (auto& t : targets)
    if (t.event == event) t.action(*this);
}

std::shared_ptr<View> Control::hitTest(gfx::Point point) {
  // A disabled control reports no hit for itself or for anything inside it.
  if (!enabled_) return nullptr;
  return View::hitTest(point);
}

bool Control::isTouchInside(const Touch& touch) const {
  // The touch location is in window points, and nullptr converts it from the window into this
  // control's coordinates.
  gfx::Point p = convertPoint(touch.location, nullptr);
  gfx::Rect b = bounds();
  // Example: bounds (0, 0, 100, 44) grow to (-70, -70, 240, 184).
  gfx::Rect slop(b.x() - kTrackingSlop, b.y() - kTrackingSlop, b.width() + 2 * kTrackingSlop, b.height() + 2 * kTrackingSlop);
  return slop.contains(p);
}

void Control::touchesBegan(const Touch&) {
  if (!enabled_) return;
  tracking_ = true;
  setHighlighted(true);
  sendActionsForControlEvent(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touch& touch) {
  if (!tracking_) return;
  setHighlighted(isTouchInside(touch));
}

void Control::touchesEnded(const Touch& touch) {
  if (!tracking_) return;
  // Tracking ends before any action runs, so a touch call made during an action is ignored.
  tracking_ = false;
  // Decided before the highlight is cleared and before any action can move the control.
  bool inside = isTouchInside(touch);
  setHighlighted(false);
  auto keep = weak_from_this().lock();
  if (inside) {
    didTapInside();
    sendActionsForControlEvent(ControlEvent::TouchUpInside);
  } else {
    sendActionsForControlEvent(ControlEvent::TouchUpOutside);
  }
}

void Control::touchesCancelled(const Touch&) {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  sendActionsForControlEvent(ControlEvent::TouchCancel);
}

void Control::dumpFields(base::Value::Dict& node) const { node.set("enabled", enabled_); }

}  // namespace ui
