/*
 * Compares two images pixel by pixel. A pixel's difference is the largest absolute difference over
 * its four channels, alpha included. compareImages counts the pixels beyond the tolerance and
 * remembers the first position of the largest difference. diffImage paints those same pixels red
 * over a lightened grey copy of the expected image. describe turns the counts into a message.
 */
#include "ImageDiff.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

namespace snapshots {
namespace {

int channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

// Alpha counts like any colour channel. For example, 0xFF808080 against 0x00808080 gives 255.
int maxChannelDelta(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(channel(a, shift) - channel(b, shift)));
  return worst;
}

bool sameSize(const gfx::Image& a, const gfx::Image& b) {
  return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight();
}

}  // namespace

std::string ImageDiff::describe() const {
  if (!sameSize) return "the sizes differ";
  // Guards the division, because two same-sized empty images have zero pixels.
  double percent = pixels ? 100.0 * double(differentPixels) / double(pixels) : 0;
  return fmt::format("{} of {} pixels differ ({:.3f}%); worst channel difference {} at pixel ({}, {})",
                     differentPixels, pixels, percent, worstDelta, worstX, worstY);
}

ImageDiff compareImages(const gfx::Image& actual, const gfx::Image& expected, const Tolerance& tolerance) {
  ImageDiff d;
  d.sameSize = sameSize(actual, expected);
  // With different sizes the counts stay zero and the position stays -1, so passes() is false.
  if (!d.sameSize) return d;
  // The product is taken in int64_t, so it does not overflow int.
  d.pixels = int64_t(actual.pixelWidth()) * actual.pixelHeight();
  for (int y = 0; y < actual.pixelHeight(); ++y) {
    for (int x = 0; x < actual.pixelWidth(); ++x) {
      int delta = maxChannelDelta(actual.pixelAt(x, y), expected.pixelAt(x, y));
      if (delta > tolerance.maxChannelDelta) ++d.differentPixels;
      // The comparison is strict, so the first pixel in row order wins a tie. Identical images
      // keep worstX and worstY at -1, because a delta of 0 is never greater than 0.
      if (delta > d.worstDelta) {
        d.worstDelta = delta;
        d.worstX = x;
        d.worstY = y;
      }
    }
  }
  return d;
}

gfx::ImagePtr diffImage(const gfx::Image& actual, const gfx::Image& expected, const Tolerance& tolerance) {
  if (!sameSize(actual, expected)) return nullptr;
  const int w = actual.pixelWidth(), h = actual.pixelHeight();
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t e = expected.pixelAt(x, y);
      uint32_t& o = out[size_t(y) * size_t(w) + size_t(x)];
      if (maxChannelDelta(actual.pixelAt(x, y), e) > tolerance.maxChannelDelta) {
        o = 0xFFFF0000u;
      } else {
        int grey = (channel(e, 16) + channel(e, 8) + channel(e, 0)) / 3;
        // Maps grey 0..255 to 192..255, which keeps the background light. The three channels are
        // equal, so a washed pixel never equals the red mark.
        uint32_t washed = uint32_t(192 + grey / 4);
        o = 0xFF000000u | washed << 16 | washed << 8 | washed;
      }
    }
  }
  return gfx::Image::fromPixels(w, h, 1, std::move(out));
}

}  // namespace snapshots
