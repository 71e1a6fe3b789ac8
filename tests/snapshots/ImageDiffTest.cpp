/*
 * Checks compareImages and diffImage on 100 by 100 grey pictures. It checks that a difference of
 * at most 2 levels passes on every pixel, that one pixel beyond the tolerance or one wrong alpha
 * fails, where the worst pixel is reported, what the difference picture marks, and that a
 * different size never passes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ImageDiff.h"

namespace snapshots {
namespace {

constexpr int kSide = 100;

gfx::ImagePtr picture(int width, int height, uint32_t colour) {
  // Every pixel gets colour, at scale 1.
  return gfx::Image::fromPixels(width, height, 1, std::vector<uint32_t>(size_t(width) * size_t(height), colour));
}

// `base` with the first `count` pixels (row by row) replaced by `colour`.
gfx::ImagePtr changed(uint32_t base, int count, uint32_t colour) {
  std::vector<uint32_t> pixels(kSide * kSide, base);
  // Replaces pixels in row order. A count of 2000 covers the first 20 rows of 100.
  for (int i = 0; i < count; ++i) pixels[size_t(i)] = colour;
  return gfx::Image::fromPixels(kSide, kSide, 1, std::move(pixels));
}

TEST(ImageDiff, ToleratesRoundingOnlyAndNoPixelBeyondIt) {
  const uint32_t grey = 0xFF808080u;
  struct Case {
    const char* what;
    gfx::ImagePtr actual;
    bool passes;
    int64_t different;
    int worst;
  };
  // In the block case, green and blue move from 0x80 to 0x00 by 128, while red moves from 0x80 to
  // 0xFF by only 127. That is why the worst difference is 128.
  const Case cases[] = {
      {"identical", picture(kSide, kSide, grey), true, 0, 0},
      {"every pixel 2 levels off in one channel", picture(kSide, kSide, 0xFF828080u), true, 0, 2},
      {"one pixel 3 levels off", changed(grey, 1, 0xFF808083u), false, 1, 3},
      {"one pixel of a wrong alpha", changed(grey, 1, 0x00808080u), false, 1, 255},
      {"a block painted over", changed(grey, 2000, 0xFFFF0000u), false, 2000, 128},
  };
  const auto expected = picture(kSide, kSide, grey);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImageDiff d = compareImages(*c.actual, *expected);
    EXPECT_EQ(d.passes(), c.passes) << d.describe();
    EXPECT_EQ(d.differentPixels, c.different);
    EXPECT_EQ(d.worstDelta, c.worst);
  }
}

TEST(ImageDiff, ReportsWhereTheWorstPixelIsAndRefusesOtherSizes) {
  std::vector<uint32_t> pixels(kSide * kSide, 0xFF000000u);
  // The index y * kSide + x puts the green pixel at x 12, y 37, where green differs by 255.
  pixels[size_t(37) * kSide + 12] = 0xFF00FF00u;
  auto actual = gfx::Image::fromPixels(kSide, kSide, 1, std::move(pixels));
  auto black = picture(kSide, kSide, 0xFF000000u);
  ImageDiff d = compareImages(*actual, *black, Tolerance{});
  EXPECT_EQ(d.worstX, 12);
  EXPECT_EQ(d.worstY, 37);

  auto diff = diffImage(*actual, *black, Tolerance{});
  ASSERT_TRUE(diff);
  EXPECT_EQ(diff->pixelAt(12, 37), 0xFFFF0000u);
  // Pixels within the tolerance are washed grey, never red.
  EXPECT_NE(diff->pixelAt(0, 0), 0xFFFF0000u);

  auto wider = picture(kSide + 1, kSide, 0xFF000000u);
  EXPECT_FALSE(compareImages(*wider, *black).passes());
  EXPECT_FALSE(diffImage(*wider, *black, Tolerance{}));
}

}  // namespace
}  // namespace snapshots
