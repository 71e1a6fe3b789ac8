/*
 * Checks the geometry, colour and font value types with small hand-worked cases: rectangle edges,
 * containment, intersection, union and insets; hex parsing, rounding and clamping of colours; and
 * how font names resolve to installed families.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

using namespace gfx;

TEST(Geometry, RectAccessorsAndContainment) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.maxX(), 40);
  EXPECT_EQ(r.maxY(), 60);
  EXPECT_EQ(r.center(), (Point{25, 40}));
  EXPECT_TRUE(r.contains({10, 20}));
  EXPECT_FALSE(r.contains({40, 30}));  // right edge is outside
  EXPECT_FALSE(r.contains({20, 60}));  // bottom edge is outside
  // A zero-width rect contains no point, not even one on its left edge.
  EXPECT_FALSE(Rect(5, 5, 0, 10).contains({5, 6}));
  // A NaN width counts as empty, so comparisons with NaN cannot make the rect look usable.
  EXPECT_TRUE(Rect(0, 0, NAN, 10).isEmpty());
}

TEST(Geometry, IntersectionAndUnion) {
  struct Case { Rect a, b; Rect intersection; bool intersects; };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
      {{0, 0, 10, 10}, {10, 0, 10, 10}, {}, false},  // touching edges only
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {}, false},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
      {{0, 0, 10, 10}, {2, 2, 0, 0}, {}, false},  // empty rect
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.intersection(c.b), c.intersection);
    EXPECT_EQ(c.b.intersection(c.a), c.intersection);
    EXPECT_EQ(c.a.intersects(c.b), c.intersects);
  }
  // The union spans from the smaller origin to the larger far edge: x 0 to 25 and y 0 to 25.
  EXPECT_EQ(Rect(0, 0, 10, 10).united({20, 5, 5, 20}), Rect(0, 0, 25, 25));
  // An empty rect adds nothing to a union, wherever its origin lies.
  EXPECT_EQ(Rect(0, 0, 10, 10).united({50, 50, 0, 0}), Rect(0, 0, 10, 10));
  // A default Rect is empty, so the union is just the other rect.
  EXPECT_EQ(Rect().united({3, 4, 5, 6}), Rect(3, 4, 5, 6));
}

TEST(Geometry, OffsetInsetAndPoints) {
  EXPECT_EQ(Rect(1, 2, 3, 4).offsetBy(10, -2), Rect(11, 0, 3, 4));
  // The insets apply as top, left, bottom, right: x becomes 0+2, y 0+1, width 100-2-4=94 and
  // height 50-1-3=46.
  EXPECT_EQ(Rect(0, 0, 100, 50).inset({1, 2, 3, 4}), Rect(2, 1, 94, 46));
  // Left plus right insets of 12 exceed the width of 10, which leaves an empty rect.
  EXPECT_TRUE(Rect(0, 0, 10, 10).inset({6, 0, 6, 0}).isEmpty());
  EXPECT_EQ((Point{1, 2} + Point{3, 4}), (Point{4, 6}));
  EXPECT_EQ((Point{1, 2} - Point{3, 5}), (Point{-2, -3}));
}

TEST(Color, FromHex) {
  struct Case { uint32_t hex; float r, g, b; };
  const Case cases[] = {
      {0xFFFFFF, 1, 1, 1},
      {0x000000, 0, 0, 0},
      {0x1E2F3A, 30 / 255.0f, 47 / 255.0f, 58 / 255.0f},
      {0xAB1E2F3A, 30 / 255.0f, 47 / 255.0f, 58 / 255.0f},  // bits above 23 ignored
      {0xFF000000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Color color = Color::fromHex(c.hex, 0.5f);
    EXPECT_FLOAT_EQ(color.r, c.r) << std::hex << c.hex;
    EXPECT_FLOAT_EQ(color.g, c.g) << std::hex << c.hex;
    EXPECT_FLOAT_EQ(color.b, c.b) << std::hex << c.hex;
    EXPECT_FLOAT_EQ(color.a, 0.5f);
  }
  EXPECT_EQ(Color::fromHex(0xFFFFFF), Color::white());
  EXPECT_EQ(Color::fromHex(0), Color::black());
}

TEST(Color, HexStringRoundsAndClamps) {
  EXPECT_EQ(Color::fromHex(0x1E2F3A).hexString(), "#1E2F3AFF");
  EXPECT_EQ(Color::clear().hexString(), "#00000000");
  // Each channel is scaled by 255 and rounded: 0.5 gives 127.5, so 0x80, and 0.7 gives 178.5, so
  // 0xB3.
  EXPECT_EQ(Color::fromWhite(0.5f, 0.7f).hexString(), "#808080B3");
  // Out-of-range channels clamp to 0..255, and 0.2 scales to 51, which is 0x33.
  EXPECT_EQ((Color{1.5f, -1, 0.2f, 2}).hexString(), "#FF0033FF");
  EXPECT_EQ(Color::fromHex(0xFF0000, 0.5f).premultipliedArgb32(), 0x80800000u);
}

// Known aliases and PostScript-style names resolve to the system font with its weight, while an
// unknown family stays first with the default fallbacks appended.
TEST(Font, NamesResolveToInstalledFamilies) {
  EXPECT_EQ(Font::systemFont(17).description(), "Liberation Sans,WenQuanYi Micro Hei 17 regular");
  EXPECT_EQ(Font::boldSystemFont(14).description(), "Liberation Sans,WenQuanYi Micro Hei 14 bold");
  EXPECT_EQ(Font::named("Helvetica", 16), Font::systemFont(16));
  EXPECT_EQ(Font::named("Helvetica-Bold", 15), Font::boldSystemFont(15));
  EXPECT_EQ(Font::named("Arial-BoldMT", 12.5f).description(), "Liberation Sans,WenQuanYi Micro Hei 12.5 bold");
  Font other = Font::named("DejaVu Serif", 10);
  EXPECT_EQ(other.family, "DejaVu Serif,Liberation Sans,WenQuanYi Micro Hei");
  EXPECT_FALSE(other.isBold());
}
