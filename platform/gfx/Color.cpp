/*
 * Converts colours between packed and float forms: 0xRRGGBB into float components, and float
 * components into bytes for hex strings and premultiplied ARGB32 pixels.
 */
#include "gfx/Color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {
unsigned toByte(float component) {
  if (!(component > 0)) return 0;  // also catches NaN
  // Values above 1 clamp to 255; 0.5 rounds from 127.5 to 128.
  return static_cast<unsigned>(std::lround(std::min(component, 1.0f) * 255.0f));
}
}  // namespace

Color Color::fromHex(uint32_t rgb24, float alpha) {
  return {((rgb24 >> 16) & 0xFF) / 255.0f, ((rgb24 >> 8) & 0xFF) / 255.0f, (rgb24 & 0xFF) / 255.0f, alpha};
}

std::string Color::hexString() const {
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", toByte(r), toByte(g), toByte(b), toByte(a));
}

uint32_t Color::premultipliedArgb32() const {
  float alpha = std::clamp(a, 0.0f, 1.0f);
  // Each colour component is multiplied by the clamped alpha before it becomes a byte. For
  // example, r 1 with a 0.5 gives 0x80 in both the alpha and red bytes.
  return (toByte(alpha) << 24) | (toByte(r * alpha) << 16) | (toByte(g * alpha) << 8) | toByte(b * alpha);
}

}  // namespace gfx
