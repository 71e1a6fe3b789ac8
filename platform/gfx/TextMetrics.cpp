// Line metrics, advances and break opportunities from Pango, for callers that lay text out
// themselves (the web view's layout engine places words; Pango shapes and measures them).
#include <pango/pangocairo.h>

#include "gfx/Text.h"
#include "gfx/TextLayout.h"

namespace gfx {

namespace {

// A capital and a descender: shaped by the first family that has Latin letters, whose metrics
// set the line (as browsers take the primary font's); ideographs from a fallback face sit on
// its baseline.
constexpr std::string_view kProbe = "Xg";

bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isOpeningQuote(gunichar c) { return c == 0x201C || c == 0x2018; }
bool isClosingQuote(gunichar c) { return c == 0x201D || c == 0x2019; }

// Pango 1.50 follows UAX #14 before Unicode 15.1, where quotation marks never take a break on
// either side; since 15.1 (rule LB19a) they do between East Asian characters, as browsers break
// Chinese text: before an opening quote after a wide character, after a closing quote before
// one. `prev` is the character before `at` (0 when none).
bool quoteBreak(gunichar prev, gunichar at) {
  if (isOpeningQuote(at) && prev && g_unichar_iswide(prev)) return true;
  return isClosingQuote(prev) && g_unichar_iswide(at);
}

}  // namespace

FontMetrics fontMetrics(const Font& font) {
  FontMetrics m;
  TextLayoutResult line = layOutText({kProbe, font, 0, 0, 1, LineBreak::Clip, TextAlign::Left});
  m.height = line.size.height;
  m.ascent = static_cast<float>(pango_layout_get_baseline(line.layout)) / PANGO_SCALE;
  m.descent = m.height - m.ascent;
  TextLayoutResult x = layOutText({"x", font, 0, 0, 1, LineBreak::Clip, TextAlign::Left});
  PangoRectangle ink;
  pango_layout_get_extents(x.layout, &ink, nullptr);
  float xBaseline = static_cast<float>(pango_layout_get_baseline(x.layout)) / PANGO_SCALE;
  m.xHeight = xBaseline - static_cast<float>(ink.y) / PANGO_SCALE;
  return m;
}

float textWidth(std::string_view text, const Font& font) {
  if (text.empty()) return 0;
  return layOutText({text, font, 0, 0, 1, LineBreak::Clip, TextAlign::Left}).size.width;
}

std::vector<TextPiece> breakText(std::string_view text, size_t maxPieceBytes) {
  std::vector<TextPiece> pieces;
  if (text.empty()) return pieces;
  const char* valid = nullptr;
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &valid)) text = text.substr(0, valid - text.data());
  glong chars = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
  std::vector<PangoLogAttr> attrs(static_cast<size_t>(chars) + 1);
  pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("zh-cn"), attrs.data(),
                      static_cast<int>(attrs.size()));
  if (maxPieceBytes == 0) maxPieceBytes = 1;
  size_t start = 0;   // start of the piece being gathered
  auto flush = [&](size_t end) {
    if (end > start) pieces.push_back({text.substr(start, end - start), false});
    start = end;
  };
  size_t pos = 0;
  gunichar prev = 0;
  for (size_t i = 0; pos < text.size(); ++i) {
    const char* at = text.data() + pos;
    size_t len = static_cast<size_t>(g_utf8_next_char(at) - at);   // the text is valid UTF-8
    gunichar c = g_utf8_get_char(at);
    bool breaks = attrs[i].is_line_break || quoteBreak(prev, c);
    if (isHtmlSpace(text[pos])) {
      flush(pos);
      pieces.push_back({text.substr(pos, 1), true});
      start = pos + 1;
    } else if ((breaks && pos > start) || pos - start + len > maxPieceBytes) {
      flush(pos);
    }
    prev = c;
    pos += len;
  }
  flush(text.size());
  return pieces;
}

}  // namespace gfx
