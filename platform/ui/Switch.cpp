/*
 * Keeps a fixed 51 x 31 on/off switch and draws it; a tap flips the state through setOn, which
 * redraws only on a change, and then sends ValueChanged.
 */
#include "ui/Switch.h"

#include "gfx/Canvas.h"

namespace ui {

// Only the frame's origin is used.
Switch::Switch(gfx::Rect frame) : Control({frame.x(), frame.y(), 51, 31}) {}

void Switch::setOn(bool on, bool) {
  if (on == on_) return;
  on_ = on;
  setNeedsDisplay();
}

void Switch::setOnTintColor(gfx::Color c) {
  onTint_ = c;
  setNeedsDisplay();
}

void Switch::didTapInside() {
  setOn(!on_);
  sendActionsForControlEvent(ControlEvent::ValueChanged);
}

void Switch::draw(gfx::Canvas& canvas) {
  gfx::Rect track(0, 0, 51, 31);
  if (on_) {
    canvas.fillRoundedRect(track, 15.5f, onTint_);
  } else {
    canvas.fillRoundedRect(track, 15.5f, gfx::Color::fromHex(0xE5E5E5));
    canvas.fillRoundedRect(track.insetBy(1.5f, 1.5f), 14, gfx::Color::white());
  }
  // With a 28-point knob and 1.5-point margins, the on position is 51 - 1.5 - 28 = 21.5.
  gfx::Rect knob(on_ ? 21.5f : 1.5f, 1.5f, 28, 28);
  canvas.drawShadow(knob, 14, gfx::Color::fromWhite(0, 0.25f), {0, 2}, 2);
  canvas.fillEllipse(knob, gfx::Color::white());
}

void Switch::dumpFields(base::Value::Dict& node) const {
  Control::dumpFields(node);
  node.set("on", on_);
}

}  // namespace ui
