#pragma once

#include <cstdint>
#include <string>

namespace gfx {

// Straight (not premultiplied) RGBA, each component 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  static Color fromHex(uint32_t rgb24, float alpha = 1.0f);  // 0xRRGGBB; bits above 23 ignored
  static Color fromRGBA(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
  static Color fromWhite(float white, float alpha = 1.0f) { return {white, white, white, alpha}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  static Color gray() { return fromWhite(0.5f); }
  static Color darkGray() { return fromWhite(1.0f / 3); }
  static Color lightGray() { return fromWhite(2.0f / 3); }
  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }

  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool isClear() const { return a <= 0; }
  // "#RRGGBBAA", components rounded to the nearest of 0..255 (out-of-range values clamped).
  std::string hexString() const;
  // Cairo's ARGB32 pixel value (premultiplied) of this colour.
  uint32_t premultipliedArgb32() const;

  bool operator==(const Color&) const = default;
};

}  // namespace gfx
