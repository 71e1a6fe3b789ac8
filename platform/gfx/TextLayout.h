#pragma once

#include <string_view>

#include "gfx/Text.h"

typedef struct _PangoLayout PangoLayout;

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

// The thread's layout set up for the request but not yet laid out: for callers that only need
// its itemised, shaped lines (pango_layout_get_line_readonly), not their extents. Valid until
// the thread's next layOutText or prepareLayout call.
PangoLayout* prepareLayout(const TextLayoutRequest& request);

// A width or height limit in Pango units as layOutText applies it: 0 for none (<= 0 or huge).
int layoutLimit(float extent);

}  // namespace gfx
