/*
 * Checks what the window draws into a 640×1136 surface at scale 2 by reading pixels back at window
 * points. It covers background fills, the dirty state that makes render return true only after a
 * change, scroll view clipping and offsets, rounded clipping masks, group opacity, shadows under
 * opaque children, animation frames and label text. Each test adds views to a fresh window made in
 * SetUp and renders into the fixture's shared surface. Pixels are compared as 32-bit words: alpha
 * in the top byte, red in bits 16–23 and blue in the low byte, as the constants and channel reads
 * below use them.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

using namespace ui;

namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class RenderTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeWindow();
  }
  // Pixel at window point (x, y) at scale 2.
  uint32_t at(float x, float y) { return surface.pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2)); }
  std::shared_ptr<Window> window;
  gfx::Surface surface{640, 1136};
};

// The return value of render tells whether anything was drawn, so each expectation on it checks
// the dirty tracking as well as the pixels.
TEST_F(RenderTest, DrawsAtScaleTwoAndOnlyWhenDirty) {
  auto red = std::make_shared<View>(gfx::Rect(10, 10, 20, 20));
  red->setBackgroundColor(gfx::Color::red());
  window->addSubview(red);
  EXPECT_TRUE(window->needsDisplay());
  EXPECT_TRUE(window->render(surface));
  EXPECT_EQ(at(15, 15), kRed);
  EXPECT_EQ(at(29.5f, 29.5f), kRed);
  EXPECT_EQ(at(30.5f, 15), kBlack);
  EXPECT_EQ(at(5, 5), kBlack);

  // An idle screen draws nothing.
  idle();
  EXPECT_FALSE(window->needsDisplay());
  EXPECT_FALSE(window->render(surface));
  // Setting the colour the view already has must not mark the window as needing display.
  red->setBackgroundColor(gfx::Color::red());   // no change, no redraw
  EXPECT_FALSE(window->needsDisplay());
  // Hiding is a change even though nothing new is painted: the red square's pixels must be redrawn
  // as background.
  red->setHidden(true);
  EXPECT_TRUE(window->render(surface));
  EXPECT_EQ(at(15, 15), kBlack);
}

// The mark sits at content y 50 inside a scroll view placed at window y 100, so it shows at
// 150..160. After an offset of 40 it moves to 110..120 and the blue content takes its old place.
TEST_F(RenderTest, ScrollViewsClipAndShiftTheirContent) {
  auto sv = std::make_shared<ScrollView>(gfx::Rect(0, 100, 320, 100));
  sv->setContentSize({320, 1000});
  auto tall = std::make_shared<View>(gfx::Rect(0, 0, 320, 1000));
  tall->setBackgroundColor(gfx::Color::blue());
  auto mark = std::make_shared<View>(gfx::Rect(0, 50, 10, 10));
  mark->setBackgroundColor(gfx::Color::red());
  tall->addSubview(mark);
  sv->addSubview(tall);
  window->addSubview(sv);
  window->render(surface);
  EXPECT_EQ(at(5, 155), kRed);
  EXPECT_EQ(at(100, 150), kBlue);
  EXPECT_EQ(at(100, 250), kBlack);   // clipped below the scroll view
  sv->setContentOffset({0, 40});
  window->render(surface);
  EXPECT_EQ(at(5, 115), kRed);
  EXPECT_EQ(at(5, 155), kBlue);
}

// A corner radius of 20 on a 40×40 view with clipping leaves a circle, so a point half a point in
// from the corner lies outside it.
TEST_F(RenderTest, RoundedMasksAndGroupOpacity) {
  auto v = std::make_shared<View>(gfx::Rect(100, 100, 40, 40));
  v->setBackgroundColor(gfx::Color::red());
  v->layer().setCornerRadius(20);
  v->setClipsToBounds(true);
  window->addSubview(v);
  window->render(surface);
  EXPECT_EQ(at(120, 120), kRed);
  EXPECT_EQ(at(100.5f, 100.5f), kBlack);   // the corner is cut

  // Half-opaque red over the black window gives a red channel near 255 × 0.5 ≈ 128; the tolerance
  // of 2 absorbs rounding.
  v->setAlpha(0.5f);
  window->render(surface);
  uint32_t p = at(120, 120);
  int r = (p >> 16) & 0xFF;
  EXPECT_NEAR(r, 128, 2);
}

// A container's shadow is left out where an opaque child covers it (the drawer's centre
// view); the picture must equal the one where that child paints the same colour itself.
TEST_F(RenderTest, ShadowUnderOpaqueContentLooksTheSame) {
  class SelfPainted : public View {
  public:
    SelfPainted(gfx::Rect frame, float radius) : View(frame), radius_(radius) {}
    void draw(gfx::Canvas& canvas) override {
      if (radius_ > 0)
        canvas.fillRoundedRect({{}, bounds().size}, radius_, gfx::Color::blue());
      else
        canvas.fillRect({{}, bounds().size}, gfx::Color::blue());
    }

  private:
    float radius_;
  };
  struct Case {
    gfx::Rect container, child;
    float childRadius;
    bool clips;
    bool wrapped;   // the child sits in a clear view at (3, 7), as a screen in a navigation view
  };
  const std::vector<Case> cases = {
      {{40, 0, 320, 568}, {0, 0, 320, 568}, 0, false, false},            // full-size content, drawer half open
      {{20.25f, 30.5f, 200, 300}, {0, 0, 200, 300}, 0, false, false},    // off the pixel grid
      {{20.25f, 30.5f, 200, 300}, {10.5f, 20, 150, 100}, 8, false, false},
      {{20, 30, 200, 300}, {-30, -30, 400, 200}, 0, true, false},       // larger than its clipping container
      {{40, 0, 320, 568}, {0, 0, 320, 568}, 0, false, true},
      {{20, 30, 200, 300}, {-30, -30, 400, 200}, 0, true, true},
  };
  // A light backdrop, so the black shadow shows wherever it lands.
  auto backdrop = std::make_shared<View>(window->bounds());
  backdrop->setBackgroundColor(gfx::Color::lightGray());
  window->addSubview(backdrop);
  // Builds one case's container, renders the whole picture and copies every pixel. The container
  // is then removed so the next picture starts again from the backdrop alone. With background true
  // the child is a plain view with a blue background and corner radius, which the renderer can
  // tell is opaque; otherwise it is SelfPainted, which fills the same shape from draw.
  auto picture = [&](const Case& c, bool background) {
    auto container = std::make_shared<View>(c.container);
    container->layer().setShadowOpacity(0.5f);
    container->layer().setShadowRadius(4);
    container->setClipsToBounds(c.clips);
    // A half-transparent red view at (5, 5) lies beneath the child, so any difference in what is
    // left out under the child would show in these pixels too.
    auto under = std::make_shared<View>(gfx::Rect(5, 5, 60, 60));
    under->setBackgroundColor(gfx::Color::red().withAlpha(0.5f));
    container->addSubview(under);
    std::shared_ptr<View> child;
    if (background) {
      child = std::make_shared<View>(c.child);
      child->setBackgroundColor(gfx::Color::blue());
      child->layer().setCornerRadius(c.childRadius);
    } else {
      child = std::make_shared<SelfPainted>(c.child, c.childRadius);
    }
    if (c.wrapped) {
      // The wrapper has no background and the container's size, and shifts the child by (3, 7)
      // inside it.
      auto wrapper = std::make_shared<View>(gfx::Rect(3, 7, c.container.width(), c.container.height()));
      wrapper->addSubview(child);
      child = wrapper;
    }
    container->addSubview(child);
    window->addSubview(container);
    window->render(surface, true);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < surface.pixelHeight(); ++y)
      for (int x = 0; x < surface.pixelWidth(); ++x) pixels.push_back(surface.pixelAt(x, y));
    container->removeFromSuperview();
    return pixels;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "container at " << c.container.x() << ", child at " << c.child.x()
                                    << (c.wrapped ? " wrapped" : ""));
    // Both pictures of a case must match pixel for pixel; any differing pixel fails the case.
    const auto told = picture(c, true), plain = picture(c, false);
    size_t differing = 0;
    for (size_t i = 0; i < told.size(); ++i) differing += told[i] != plain[i];
    EXPECT_EQ(differing, 0u);
  }
}

TEST_F(RenderTest, AnimationsRedrawEveryFrameUntilTheyEnd) {
  auto v = std::make_shared<View>(gfx::Rect(0, 0, 10, 10));
  v->setBackgroundColor(gfx::Color::red());
  window->addSubview(v);
  window->render(surface);
  // A 0.2-second animation spans about 12 frames at 60 Hz. Counting only the renders that drew,
  // the range 11..14 allows a frame more or less at either end, and the later idle frames must
  // draw nothing.
  animate(0.2, [&] { v->setFrame({100, 0, 10, 10}); });
  int frames = 0;
  for (int i = 0; i < 30; ++i) {
    run(1.0 / 60);
    frames += window->render(surface);
  }
  EXPECT_GE(frames, 11);
  EXPECT_LE(frames, 14);
  // After 30 frames the animation has ended, with the view at x 100..110 and its old place back to
  // black.
  EXPECT_EQ(at(105, 5), kRed);
  EXPECT_EQ(at(5, 5), kBlack);
}

TEST_F(RenderTest, LabelsDrawTheirText) {
  auto label = std::make_shared<Label>(gfx::Rect(0, 0, 200, 40));
  label->setText("全屏");
  label->setTextColor(gfx::Color::white());
  label->setFont(gfx::Font::boldSystemFont(30));
  window->addSubview(label);
  window->render(surface);
  // The label covers 400×80 pixels at scale 2; a pixel counts as lit when its low (blue) byte
  // exceeds 0x80, which white text does and the black window does not.
  int lit = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 400; ++x) lit += (surface.pixelAt(x, y) & 0xFF) > 0x80;
  EXPECT_GT(lit, 200);
  // An empty text must clear every pixel the earlier glyphs lit.
  label->setText("");
  window->render(surface);
  lit = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 400; ++x) lit += (surface.pixelAt(x, y) & 0xFF) > 0x80;
  EXPECT_EQ(lit, 0);
}

}  // namespace
