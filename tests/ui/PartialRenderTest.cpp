// The window repaints only what changed into the surface it drew last, moving the pixels of
// scrolled content. Each step here must leave exactly the pixels a full redraw gives.
#include <gtest/gtest.h>

#include <cstring>

#include "UiTestSupport.h"
#include "gfx/Surface.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

using namespace ui;

namespace {

class PartialRenderTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeWindow();
    scroll = std::make_shared<ScrollView>(gfx::Rect(0, 64, 320, 400));
    scroll->setBackgroundColor(gfx::Color::white());
    scroll->setContentSize({320, 3000});
    for (int i = 0; i < 30; ++i) {
      auto stripe = std::make_shared<View>(gfx::Rect(10 + float(i % 3) * 20, float(i) * 100, 200, 60));
      stripe->setBackgroundColor(gfx::Color::fromHex(0x102030 + 0x070503 * static_cast<unsigned>(i)));
      scroll->addSubview(stripe);
      stripes.push_back(stripe);
    }
    label = std::make_shared<Label>(gfx::Rect(20, 120, 250, 30));
    label->setText("Scrolled text 12");
    scroll->addSubview(label);
    overlay = std::make_shared<View>(gfx::Rect(200, 300, 100, 80));   // drawn above the scroll view
    overlay->setBackgroundColor(gfx::Color::red().withAlpha(0.5f));
    window->addSubview(scroll);
    window->addSubview(overlay);
    ASSERT_TRUE(window->render(surface));
  }

  // Draws the change into the kept surface and compares it with a full redraw.
  void expectSameAsFullRedraw(const char* step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(window->render(surface));
    gfx::Surface full(640, 1136);
    window->render(full, true);
    long differing = 0;
    for (int y = 0; y < 1136; ++y)
      differing += std::memcmp(surface.data() + static_cast<size_t>(y) * surface.stride(),
                               full.data() + static_cast<size_t>(y) * full.stride(), 640 * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows differ from a full redraw";
    window->render(surface, true);   // the next step starts from the kept surface again
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<Label> label;
  std::shared_ptr<View> overlay;
  std::vector<std::shared_ptr<View>> stripes;
  gfx::Surface surface{640, 1136};
};

TEST_F(PartialRenderTest, ScrollingMovesPixelsAndRepaintsTheRest) {
  scroll->setContentOffset({0, 40});
  expectSameAsFullRedraw("down by whole pixels, under the overlay");
  scroll->setContentOffset({0, 12});
  expectSameAsFullRedraw("back up");
  scroll->setContentOffset({0, 12.25f});
  expectSameAsFullRedraw("by a fraction of a pixel");
  scroll->setContentOffset({0, 900});
  expectSameAsFullRedraw("farther than the view is high");
  scroll->setContentSize({320, 3200});
  EXPECT_FALSE(window->needsDisplay());   // nothing drawn depends on it
  scroll->setContentOffset({0, 940});
  expectSameAsFullRedraw("the content grew while scrolling");
  scroll->setContentSize({320, 700});   // the offset comes back to 300
  expectSameAsFullRedraw("the content shrank under the offset");
}

TEST_F(PartialRenderTest, ChangesDuringAScrollShowWhereTheContentWent) {
  scroll->setContentOffset({0, 30});
  label->setText("Changed");
  stripes[2]->setBackgroundColor(gfx::Color::blue());
  scroll->setContentOffset({0, 70});
  expectSameAsFullRedraw("content changed between two scrolls");

  overlay->setFrame({40, 200, 100, 80});
  scroll->setContentOffset({0, 110});
  expectSameAsFullRedraw("the overlay moved while the content scrolled");

  stripes[3]->removeFromSuperview();
  stripes[4]->setHidden(true);
  auto added = std::make_shared<View>(gfx::Rect(0, 500, 320, 20));
  added->setBackgroundColor(gfx::Color::green());
  scroll->addSubview(added);
  scroll->setContentOffset({0, 150});
  expectSameAsFullRedraw("views removed, hidden and added inside");
}

TEST_F(PartialRenderTest, ChangesOutsideScrollViewsAndNewSurfaces) {
  overlay->setFrame({10, 10, 50, 50});
  expectSameAsFullRedraw("a view moved");
  overlay->setAlpha(0.2f);
  expectSameAsFullRedraw("alpha");

  // Another surface (even one at the same address) has none of the last drawing: all of it is drawn.
  overlay->setBackgroundColor(gfx::Color::blue());
  auto fresh = std::make_unique<gfx::Surface>(640, 1136);
  ASSERT_TRUE(window->render(*fresh));
  EXPECT_EQ(fresh->pixelAt(2, 2), 0xFF000000u);
  EXPECT_EQ(fresh->pixelAt(40, 300), 0xFFFFFFFFu);   // the scroll view's white, not transparent
}

}  // namespace
