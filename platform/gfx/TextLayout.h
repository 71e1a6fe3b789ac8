#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Text.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoItem PangoItem;
typedef struct _PangoGlyphString PangoGlyphString;

namespace gfx {

// Lays text out with the calling thread's Pango context (72 dpi, unhinted metrics so the same
// layout fits any device scale). Internal to gfx: measureText and Canvas::drawText share it.
struct TextLayoutRequest {
  std::string_view text;
  Font font;
  float width = 0;      // <= 0: no wrapping
  float maxHeight = 0;  // <= 0: no limit
  int maxLines = 0;     // 0: no limit
  LineBreak mode = LineBreak::WordWrap;
  TextAlign align = TextAlign::Left;
};

struct TextLayoutResult {
  PangoLayout* layout = nullptr;  // owned by the thread; valid until its next layOutText call
  int lines = 0;                  // lines to show, from the top
  Size size;                      // exact (unrounded) size of those lines
};

TextLayoutResult layOutText(const TextLayoutRequest& request);

// Moves the calling thread's text to the font map prepareText made ready for it, once the map
// is ready (a cheap check otherwise) or, with `wait`, after waiting for it; true when it moved.
// Drawing calls it: the map holds the fonts the first screen draws in. Measured sizes and drawn
// pixels do not change.
bool usePreparedFonts(bool wait = false);

// The thread's layout set up for the request but not yet laid out: for callers that only need
// its itemised, shaped lines (pango_layout_get_line_readonly), not their extents. Valid until
// the thread's next layOutText or prepareLayout call.
PangoLayout* prepareLayout(const TextLayoutRequest& request);

// Text itemised and shaped in the thread's context as one unwrapped paragraph, without a layout
// (no line breaking, no extents). Nothing for text that is not UTF-8.
struct ShapedRun {
  PangoItem* item;
  PangoGlyphString* glyphs;
};
struct ShapedText {
  ShapedText() = default;
  ~ShapedText();
  ShapedText(const ShapedText&) = delete;
  ShapedText& operator=(const ShapedText&) = delete;
  std::string text;             // the runs' items index into it
  std::vector<ShapedRun> runs;  // in text order
};
std::unique_ptr<ShapedText> shapeText(std::string_view text, const Font& font);

// A width or height limit in Pango units as layOutText applies it: 0 for none (<= 0 or huge).
int layoutLimit(float extent);

}  // namespace gfx
