#pragma once
// The phone's screen: 320 x 568 points (tall) or 320 x 480 (short) at scale 2. The host sets
// it before the app starts.

#include "gfx/Geometry.h"

namespace ui {

class Screen {
public:
  static Screen& main();

  gfx::Rect bounds() const { return {0, 0, size_.width, size_.height}; }
  float scale() const { return scale_; }
  // The current display mode in pixels (640 x 1136 on the tall screen).
  gfx::Size currentModeSize() const { return {size_.width * scale_, size_.height * scale_}; }
  bool isTall() const { return currentModeSize() == gfx::Size{640, 1136}; }
  // The application frame: the bounds below the 20-point status bar.
  gfx::Rect applicationFrame() const { return {0, 20, size_.width, size_.height - 20}; }
  static constexpr float kStatusBarHeight = 20;

  void setSize(gfx::Size points) { size_ = points; }
  void setScale(float scale) { scale_ = scale; }
  void setTall(bool tall) { size_ = {320, tall ? 568.0f : 480.0f}; }

private:
  gfx::Size size_{320, 568};
  float scale_ = 2;
};

}  // namespace ui
