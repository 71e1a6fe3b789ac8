#pragma once
// An on/off switch (51 x 31 points); a tap toggles it and sends ValueChanged.

#include "ui/Control.h"

namespace ui {

class Switch : public Control {
public:
  explicit Switch(gfx::Rect frame = {});   // the size is always 51 x 31
  std::string className() const override { return "Switch"; }

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);   // sends no event
  gfx::Color onTintColor() const { return onTint_; }
  void setOnTintColor(gfx::Color c);

  gfx::Size sizeThatFits(gfx::Size) const override { return {51, 31}; }
  void dumpFields(base::Value::Dict& node) const override;

protected:
  void draw(gfx::Canvas& canvas) override;
  void didTapInside() override;

private:
  bool on_ = false;
  gfx::Color onTint_ = gfx::Color::fromHex(0x4CD964);
};

}  // namespace ui
