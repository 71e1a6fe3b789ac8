#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "gfx/Canvas.h"

using namespace gfx;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kTransparent = 0;

int alphaOf(uint32_t pixel) { return static_cast<int>(pixel >> 24); }

// Pixel bounds (x0, y0, x1, y1 exclusive) of everything with noticeable alpha.
struct Ink { int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; bool empty() const { return x1 < 0; } };
Ink inkOf(const Surface& s, int threshold = 0x40) {
  Ink ink;
  for (int y = 0; y < s.pixelHeight(); ++y)
    for (int x = 0; x < s.pixelWidth(); ++x)
      if (alphaOf(s.pixelAt(x, y)) > threshold) {
        ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x + 1), ink.y1 = std::max(ink.y1, y + 1);
      }
  return ink;
}

}  // namespace

TEST(Canvas, FillsInPointsAtScaleAndRespectsClipAndRestore) {
  Surface surface(40, 40);
  {
    Canvas canvas(surface, 2);
    canvas.fillRect({1, 1, 2, 2}, Color::red());
    canvas.save();
    canvas.translate(10, 10);
    canvas.clip({0, 0, 5, 5});
    canvas.fillRect({0, 0, 10, 10}, Color::blue());  // only the clipped 5x5 points land
    canvas.restore();
    canvas.fillRect({19, 0, 1, 1}, Color::fromHex(0x00FF00, 0.5f));  // clip gone after restore
  }
  EXPECT_EQ(surface.pixelAt(2, 2), kRed);
  EXPECT_EQ(surface.pixelAt(5, 5), kRed);
  EXPECT_EQ(surface.pixelAt(1, 1), kTransparent);
  EXPECT_EQ(surface.pixelAt(6, 6), kTransparent);
  EXPECT_EQ(surface.pixelAt(20, 20), 0xFF0000FFu);
  EXPECT_EQ(surface.pixelAt(29, 29), 0xFF0000FFu);
  EXPECT_EQ(surface.pixelAt(30, 30), kTransparent);
  EXPECT_EQ(surface.pixelAt(39, 0), 0x80008000u);
  EXPECT_EQ(surface.pixelAt(40, 0), kTransparent);  // outside reads as 0
}

TEST(Canvas, RoundedClipBorderAndShadow) {
  Surface surface(100, 100);
  {
    Canvas canvas(surface, 1);
    canvas.save();
    canvas.clipRounded({0, 0, 40, 40}, 20);  // a circle
    canvas.fillRect({0, 0, 40, 40}, Color::red());
    canvas.restore();
    canvas.strokeRoundedRect({50, 0, 40, 40}, 4, 2, Color::black());
    canvas.drawShadow({10, 60, 30, 30}, 0, Color::black(), {20, 0}, 6);
  }
  EXPECT_EQ(surface.pixelAt(2, 2), kTransparent);  // corner cut by the round clip
  EXPECT_EQ(surface.pixelAt(20, 20), kRed);
  EXPECT_EQ(surface.pixelAt(20, 1), kRed);
  EXPECT_EQ(alphaOf(surface.pixelAt(70, 0)), 255);  // border sits inside the rect
  EXPECT_EQ(alphaOf(surface.pixelAt(70, 1)), 255);
  EXPECT_EQ(surface.pixelAt(70, 3), kTransparent);
  EXPECT_EQ(surface.pixelAt(70, 20), kTransparent);
  // Shadow: solid well inside the moved shape, fading across its edge, nothing far outside.
  EXPECT_EQ(alphaOf(surface.pixelAt(45, 75)), 255);
  int edge = alphaOf(surface.pixelAt(30, 75));
  EXPECT_GT(edge, 60);
  EXPECT_LT(edge, 200);
  EXPECT_EQ(surface.pixelAt(20, 75), kTransparent);
  EXPECT_EQ(surface.pixelAt(45, 50), kTransparent);
}

// A shadow told which area gets painted opaque next skips the pixels under it; the finished
// picture must not change by a single bit, whatever the scale, position, blur and corners.
TEST(Canvas, ShadowUnderAnOpaqueBackgroundLeavesThePictureUnchanged) {
  struct Case {
    float scale, shift, radius, blur;
    Size offset;
    Rect background;   // painted opaque with the radius after the shadow of {10.25, 7.5, 60.5, 40.75}
  };
  const Rect shape{10.25f, 7.5f, 60.5f, 40.75f};
  const std::vector<Case> cases = {
      {2, 0, 0, 4, {0, 0}, shape},             // the drawer's centre view
      {2, 0.3f, 0, 4, {0, 0}, shape},          // off the pixel grid
      {1, 10.5f, 6, 4, {3, -2}, shape},
      {3, 0.7f, 6, 12, {0, 2}, shape.insetBy(3, 3)},
      {2, 0, 0, 1, {0, 0}, shape},
      {2, 0.25f, 0, 0, {2, 2}, shape},        // a sharp shadow
      {2, 0, 0, 4, {0, 0}, {0, 0, 100, 70}},   // covers all of it
      {2, 0, 0, 4, {0, 0}, {30, 20, 0.4f, 0.4f}},   // covers no whole pixel
      {2, 0, 0, 4, {0, 0}, {-50, 20, 300, 10}},     // reaches out of the surface
  };
  auto paint = [&shape](Surface& surface, const Case& c, bool told) {
    Canvas canvas(surface, c.scale);
    // Something under the shadow, so any difference in compositing shows.
    for (int i = 0; i < 12; ++i) canvas.fillRect({i * 9.0f, 0, 9, 80}, Color::fromHex(0x123456u * (i + 1), 0.4f + i * 0.05f));
    canvas.translate(c.shift, c.shift);
    // Only the part inside the rounded corners is sure to be covered.
    const Rect covered = told ? c.background.insetBy(c.radius, c.radius) : Rect{};
    canvas.drawShadow(shape, c.radius, Color::fromWhite(0, 0.5f), c.offset, c.blur, covered);
    canvas.fillRoundedRect(c.background, c.radius, Color::fromHex(0x336699, 1));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " shift " << c.shift << " blur " << c.blur
                                    << " radius " << c.radius);
    Surface told(330, 250), plain(330, 250);
    paint(told, c, true);
    paint(plain, c, false);
    int differing = 0;
    for (int y = 0; y < plain.pixelHeight(); ++y)
      for (int x = 0; x < plain.pixelWidth(); ++x) differing += told.pixelAt(x, y) != plain.pixelAt(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST(Canvas, LayerAppliesOpacityOnceToOverlaps) {
  Surface surface(20, 10);
  {
    Canvas canvas(surface, 1);
    canvas.beginLayer(0.5f);
    canvas.fillRect({0, 0, 10, 10}, Color::red());
    canvas.fillRect({5, 0, 10, 10}, Color::red());
    canvas.endLayer();
  }
  EXPECT_EQ(surface.pixelAt(2, 5), 0x80800000u);
  EXPECT_EQ(surface.pixelAt(7, 5), 0x80800000u);  // overlap not darker: one group, one alpha
  EXPECT_EQ(surface.pixelAt(17, 5), kTransparent);
}

TEST(Canvas, ImagesCopyAtOneToOneAndStretchOtherwise) {
  std::vector<uint32_t> px(16);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0F0A03);
  ImagePtr image = Image::fromPixels(4, 4, 2, px);
  Surface surface(40, 40);
  {
    Canvas canvas(surface, 2);
    canvas.drawImage(*image, {3, 3, 2, 2});     // 4x4 device pixels at (6, 6): a plain copy
    canvas.drawImage(*image, {10, 10, 8, 8});   // stretched 4x
    canvas.drawImage(*image, {0, 15, 2, 2}, 0.5f);
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.pixelAt(6 + x, 6 + y), px[y * 4 + x]) << x << "," << y;
  EXPECT_EQ(surface.pixelAt(10, 6), kTransparent);
  EXPECT_EQ(surface.pixelAt(21, 21), px[0]);       // centre of the top-left source pixel
  EXPECT_EQ(surface.pixelAt(34, 34), px[15]);
  EXPECT_EQ(alphaOf(surface.pixelAt(0, 30)), 0x80);
}

TEST(Canvas, TextStaysInItsBoxHonoursLinesAlignmentAndShadow) {
  const std::string text = "新闻标题文字比较长需要换行显示出来";
  TextStyle style;
  style.font = Font::systemFont(16);
  style.lineBreak = LineBreak::CharWrap;
  style.numberOfLines = 0;
  float line = lineHeight(style.font);
  auto render = [&](const TextStyle& s, Rect box) {
    auto surface = std::make_unique<Surface>(200, 120);
    Canvas(*surface, 1).drawText(text, box, s);
    return surface;
  };
  auto wrapped = render(style, {10, 10, 100, 100});
  Ink ink = inkOf(*wrapped);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.x0, 10);
  EXPECT_LE(ink.x1, 110);
  EXPECT_GT(ink.y1, 10 + 2 * line);  // wrapped onto at least three lines

  TextStyle oneLine = style;
  oneLine.numberOfLines = 1;
  oneLine.lineBreak = LineBreak::TruncateTail;
  Ink single = inkOf(*render(oneLine, {10, 10, 100, 100}));
  EXPECT_LE(single.y1, 10 + line + 1);
  EXPECT_LE(single.x1, 110);

  // A short text centred horizontally and vertically in its box.
  TextStyle centred = oneLine;
  centred.align = TextAlign::Center;
  centred.verticalAlign = VerticalAlign::Center;
  auto surface = std::make_unique<Surface>(200, 120);
  Canvas(*surface, 1).drawText("新闻", {0, 0, 200, 120}, centred);
  Ink middle = inkOf(*surface);
  EXPECT_NEAR((middle.x0 + middle.x1) / 2.0, 100, 3);
  EXPECT_NEAR((middle.y0 + middle.y1) / 2.0, 60, 4);

  // A red shadow offset to the right and down shows beside the black glyphs.
  TextStyle shadowed = oneLine;
  shadowed.shadow = TextShadow{Color::red(), {3, 3}, 0};
  auto withShadow = render(shadowed, {10, 10, 100, 100});
  int reddish = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      uint32_t p = withShadow->pixelAt(x, y);
      if (alphaOf(p) > 200 && ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 50) ++reddish;
    }
  EXPECT_GT(reddish, 20);
}

TEST(Surface, SnapshotAndPngFile) {
  Surface surface(8, 6);
  Canvas(surface, 1).fillRect({0, 0, 4, 6}, Color::red());
  ImagePtr snapshot = surface.snapshot(2);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->size(), (Size{4, 3}));
  EXPECT_EQ(snapshot->pixelAt(3, 5), kRed);
  EXPECT_EQ(snapshot->pixelAt(4, 0), kTransparent);

  auto path = std::filesystem::temp_directory_path() / ("taluno-gfx-surface-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(surface.writePng(path.string()));
  ImagePtr reread = Image::decodeFile(path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->pixelAt(0, 0), kRed);
  EXPECT_EQ(reread->pixelAt(7, 5), kTransparent);
  EXPECT_FALSE(surface.writePng("/nonexistent-dir/x.png"));
}

TEST(Canvas, NonFiniteInputLeavesTheCanvasWorking) {
  Surface surface(10, 10);
  {
    Canvas canvas(surface, 1);
    canvas.translate(NAN, 1);
    canvas.scale(0, 1);
    canvas.rotate(INFINITY);
    canvas.fillRect({NAN, 0, 5, 5}, Color::blue());
    canvas.fillRect({0, 0, NAN, 5}, Color::blue());
    canvas.drawText("x", {0, 0, NAN, 10}, TextStyle{});
    canvas.drawImage(*Image::fromPixels(1, 1, 1, {kRed}), {INFINITY, 0, 1, 1});
    canvas.fillRect({0, 0, 2, 2}, Color::red());  // still draws, untransformed
  }
  EXPECT_EQ(surface.pixelAt(0, 0), kRed);
  EXPECT_EQ(surface.pixelAt(5, 5), kTransparent);
}
