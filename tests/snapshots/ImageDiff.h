#pragma once

// Compares two pictures pixel by pixel, for the snapshot tests. Drawing is deterministic with
// the pinned fonts, so a picture passes only when every pixel matches: a channel may move by
// `maxChannelDelta` levels (compositing may round one level differently on another CPU's
// vector unit), and no pixel may move further. A changed, moved or missing glyph changes
// pixels by far more than that, so it always fails.

#include <cstdint>
#include <string>

#include "gfx/Image.h"

namespace snapshots {

struct Tolerance {
  int maxChannelDelta = 2;
};

struct ImageDiff {
  bool sameSize = false;
  int64_t pixels = 0;
  int64_t differentPixels = 0;   // pixels with a channel beyond the tolerance
  int worstDelta = 0;            // largest channel difference anywhere
  int worstX = -1, worstY = -1;  // where it is

  bool passes() const { return sameSize && differentPixels == 0; }
  std::string describe() const;
};

ImageDiff compareImages(const gfx::Image& actual, const gfx::Image& expected, const Tolerance& tolerance = {});

// A picture of the differences: the expected picture washed out, with the pixels beyond the
// tolerance in solid red. Null when the sizes differ.
gfx::ImagePtr diffImage(const gfx::Image& actual, const gfx::Image& expected, const Tolerance& tolerance = {});

}  // namespace snapshots
