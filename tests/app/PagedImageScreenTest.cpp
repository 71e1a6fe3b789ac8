/*
 * Tests the looping picture strip of TNScrollViewController. SetUp registers a factory under the
 * screen's name so that the script's "show" command can push it. It then launches the app and
 * takes the screen as the top of the drawer's centre navigation stack. offset() reads the strip's
 * horizontal position, and pictureAt names the image on a given page, or returns an empty string
 * when there is none.
 */
#include "AppHarness.h"

#include "common/TNScrollViewController.h"
#include "host/ScreenRegistry.h"
#include "kit/DrawerController.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

namespace {

class PagedImages : public AppHarness {
protected:
  void SetUp() override {
    AppHarness::SetUp();
    // The factory must be registered before the script's "show" command names the screen.
    host::ScreenRegistry::shared().add("TNScrollViewController", [] { return std::make_shared<TNScrollViewController>(); });
    prepare();
    launch();
    idle();
    script("show TNScrollViewController\nidle\n");
    auto drawer = std::dynamic_pointer_cast<kit::DrawerController>(window->rootViewController());
    auto centre = std::dynamic_pointer_cast<ui::NavigationController>(drawer->centreViewController());
    // Yields null if the top controller is some other type; each test asserts on it first.
    screen = std::dynamic_pointer_cast<TNScrollViewController>(centre->topViewController());
  }
  float offset() const { return screen->scrollView1()->contentOffset().x; }
  std::string pictureAt(size_t page) const {
    auto view = std::dynamic_pointer_cast<ui::ImageView>(screen->scrollView1()->subviews().at(page));
    return view && view->image() ? view->image()->name() : "";
  }
  std::shared_ptr<TNScrollViewController> screen;
};

}  // namespace

TEST_F(PagedImages, StripHoldsCopiesAtBothEndsAndStartsOnTheFirstPicture) {
  ASSERT_TRUE(screen);
  auto strip = screen->scrollView1();
  EXPECT_EQ(strip->contentSize(), (gfx::Size{320 * 6, 160}));
  // Pages 1 to 4 hold the real pictures; page 0 repeats page 4 and page 5 repeats page 1.
  const char* pictures[] = {"navViewBg.png", "profit.png", "titleImg.png", "profit.png", "navViewBg.png", "profit.png"};
  ASSERT_EQ(strip->subviews().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(pictureAt(i), pictures[i]) << i;
    EXPECT_EQ(strip->subviews()[i]->frame(), gfx::Rect(320.f * i, 0, 320, 160));
  }
  // Offset 320 is page 1, the first real picture.
  EXPECT_EQ(offset(), 320);
}

TEST_F(PagedImages, SwipingPastEitherEndWrapsAround) {
  ASSERT_TRUE(screen);
  // Right from the first picture: the copy of the last, then the real last page.
  script("drag 40 120 280 120 0.2\nwait 2\nidle\n");
  // Swiping right from page 1 reaches the copy on page 0, after which the strip jumps to page 4,
  // at 320 × 4 = 1280.
  EXPECT_EQ(offset(), 320 * 4);
  // Left from the last picture: the copy of the first, then the real first page.
  script("drag 280 120 40 120 0.2\nwait 2\nidle\n");
  // Swiping left from page 4 reaches the copy on page 5, after which the strip jumps back to page
  // 1, at 320.
  EXPECT_EQ(offset(), 320);
  // An ordinary swipe moves one page and stays there.
  script("drag 280 120 40 120 0.2\nwait 2\nidle\n");
  EXPECT_EQ(offset(), 640);
}
