#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

namespace gfx {

// WordWrap breaks between words (a word wider than the line breaks between characters);
// CharWrap breaks between any two characters. Clip and the Truncate modes wrap by word and
// cut (or put "…" on) the last line that fits.
enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center };

struct TextShadow {
  Color color;
  Size offset;
  float blur = 0;  // points; 0 draws a sharp offset copy
};

struct TextStyle {
  Font font;
  Color color = Color::black();
  TextAlign align = TextAlign::Left;
  LineBreak lineBreak = LineBreak::TruncateTail;
  int numberOfLines = 1;  // 0: as many as the box holds
  std::optional<TextShadow> shadow;
  VerticalAlign verticalAlign = VerticalAlign::Top;
};

// The size the text needs in `font`, wrapped within constraint.width, keeping only the whole
// lines that fit in constraint.height (at least one) and at most numberOfLines (0: no limit).
// A constraint of 0 or less in either direction means unbounded. Sizes are rounded up to whole
// points. Empty text measures 0 x 0. Results are cached per thread (labels measure their text
// on every layout); safe to call from any thread.
Size measureText(std::string_view text, const Font& font, Size constraint, LineBreak mode, int numberOfLines = 0);

// Height of one line of `font` holding Latin and CJK text, rounded up.
float lineHeight(const Font& font);

// Vertical metrics (exact) of a line of `font`'s primary face (the first of its families with
// Latin letters): the baseline's distance from the line's top, the rest below it, and the
// height of a lower-case x above the baseline.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float height = 0;
  float xHeight = 0;
};
FontMetrics fontMetrics(const Font& font);

// The exact advance of `text` shaped as one unwrapped line.
float textWidth(std::string_view text, const Font& font);

// `text` (UTF-8) cut where Pango's line-breaking rules (UAX #14 with its CJK tailoring) allow a
// line to break, and around quotation marks between East Asian characters as Unicode 15.1 and
// browsers allow: pieces of text, and the white-space characters (space, tab, CR, LF, FF) one
// piece each. A piece longer than maxPieceBytes is cut further at character boundaries.
struct TextPiece {
  std::string_view text;
  bool space = false;
};
std::vector<TextPiece> breakText(std::string_view text, size_t maxPieceBytes);

// Gets text ready early at start-up, so that this work overlaps other start-up work instead of
// holding up the first text measured or drawn. Without fonts, sets up the calling thread's text
// layout, which starts reading the font configuration on a helper thread. With the fonts of the
// first screen, a helper thread reads the configuration and loads those fonts into a font map
// that the calling thread takes over, never waiting for it: at its first text if the map is
// ready by then, else at its first drawing after that (until then it loads what it needs
// itself). Only the first call with fonts counts: it returns true.
bool prepareText(std::vector<Font> fonts = {});
// Waits for the helper that prepareText started, if any. The process calls it before it exits
// (and an exit handler does so too), so that no helper is inside Pango while it ends.
void finishTextPreparation();

}  // namespace gfx
