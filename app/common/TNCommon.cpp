/*
 * Stateless helpers: a colour from packed RGB bytes, a text height by measuring, and an integer
 * reader that clamps.
 */
#include "common/TNCommon.h"

#include <algorithm>

#include "gfx/Text.h"

namespace {
constexpr float kMaxLabelHeight = 1000;

float channel(uint32_t value, int shift) {
  // Each byte 0..255 maps to 0..1, e.g. 0xFF8000 gives red 1, green 128/255 ≈ 0.502, blue 0.
  return static_cast<float>(static_cast<double>((value >> shift) & 0xFFu) / 255.0);
}
}  // namespace

gfx::Color TNCommon::colorWithHexValue(uint32_t value, float alpha) {
  return gfx::Color{channel(value, 16), channel(value, 8), channel(value, 0), alpha};
}

float TNCommon::getLabelHeight(const std::optional<std::string>& text, float width, const gfx::Font& font) {
  if (!text) return 0;
  return gfx::measureText(*text, font, gfx::Size{width, kMaxLabelHeight}, gfx::LineBreak::CharWrap).height;
}

int TNCommon::intValue(const std::optional<std::string>& text) {
  if (!text) return 0;
  const std::string& s = *text;
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f' || s[i] == '\v')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t value = 0;
  // 2^31 fits a negated int exactly, so "-99999999999" gives INT32_MIN, while the positive side is
  // cut to INT32_MAX.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // Clamping at each digit keeps value * 10 inside int64 however many digits follow.
    value = std::min<int64_t>(value * 10 + (s[i] - '0'), kLimit);
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(std::min<int64_t>(value, INT32_MAX));
}
