#pragma once

// Compares two pictures pixel by pixel with a tolerance, for the snapshot tests. Font
// rasterising and blending may differ by a level or two between library versions, so a
// pixel counts as different only when a channel moves by more than `maxChannelDelta`, and a
// picture passes while at most `maxDifferentFraction` of its pixels differ.

#include <cstdint>
#include <string>

#include "gfx/Image.h"

namespace snapshots {

struct Tolerance {
  int maxChannelDelta = 8;
  double maxDifferentFraction = 0.005;
};

struct ImageDiff {
  bool sameSize = false;
  int64_t pixels = 0;
  int64_t differentPixels = 0;   // pixels with a channel beyond the tolerance
  int worstDelta = 0;            // largest channel difference anywhere
  int worstX = -1, worstY = -1;  // where it is

  bool passes(const Tolerance& t) const {
    return sameSize && double(differentPixels) <= t.maxDifferentFraction * double(pixels);
  }
  std::string describe() const;
};

ImageDiff compareImages(const gfx::Image& actual, const gfx::Image& expected, const Tolerance& tolerance);

// A picture of the differences: the expected picture washed out, with the pixels beyond the
// tolerance in solid red. Null when the sizes differ.
gfx::ImagePtr diffImage(const gfx::Image& actual, const gfx::Image& expected, const Tolerance& tolerance);

}  // namespace snapshots
