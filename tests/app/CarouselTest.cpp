/*
 * Checks the ad carousel on its own, driven by a manual clock. SetUp installs the clock, builds
 * the view at 320 by 155 and advances half a second, so each 3-second tick() lands between timer
 * fires. start(n) hands the view n titled items and records each tapped item. The tests cover page
 * layout, timer paging and wrap-around, the page shown after a swipe ends, tap callbacks, and
 * rebuilding with fewer items.
 */
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "common/TNScrollAnimationView.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

class Carousel : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock is installed before the view is created, so the carousel's timer runs on manual
    // time.
    base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
    carousel = std::make_shared<TNScrollAnimationView>();
    carousel->view()->setFrame({0, 0, 320, 155});
    base::RunLoop::main().runFor(0.5);   // ticks fall at 3, 6, 9 s: checks happen between them
  }
  void TearDown() override {
    carousel.reset();
    // Pending work is drained after the view is released, so the next test starts with an empty
    // run loop.
    base::RunLoop::main().runUntilIdle();
  }
  void start(int n) {
    auto items = std::make_shared<TNScrollAnimationView::DmList>();
    for (int i = 0; i < n; ++i) {
      auto item = std::make_shared<DmItem>();
      item->setTitle("广告 " + std::to_string(i));
      item->setImg("");
      items->push_back(item);
    }
    // The callback captures `this` and appends each tapped item, so taps can be checked by
    // identity afterwards.
    carousel->startAnimationWihtImgArray(items, [this](const std::shared_ptr<DmItem>& item) { tapped.push_back(item); });
  }
  // Lets one timer tick happen and any paging animation settle.
  void tick() { base::RunLoop::main().runFor(3.0); }
  int page() const { return carousel->pageCtr()->currentPage(); }
  float offset() const { return carousel->scrollview()->contentOffset().x; }

  std::shared_ptr<TNScrollAnimationView> carousel;
  std::vector<std::shared_ptr<DmItem>> tapped;
};

}  // namespace

TEST_F(Carousel, PagesBandsAndTitlesMirrorTheItems) {
  start(3);
  auto strip = carousel->scrollview();
  ASSERT_EQ(strip->subviews().size(), 3u);
  // The content width is 3 × 320 = 960, one page width per item. The height is 135.5.
  EXPECT_EQ(strip->contentSize(), (gfx::Size{960, 135.5f}));
  for (int i = 0; i < 3; ++i) {
    auto page = strip->subviews()[static_cast<size_t>(i)];
    EXPECT_EQ(page->tag(), 100 + i);
    // Page i sits at x = 320 × i (0, 320, 640), and its tag is 100 + i.
    EXPECT_EQ(page->frame(), gfx::Rect(320.f * i, 0, 320, 135.5f));
    ASSERT_EQ(page->subviews().size(), 2u);
    // The band starts at y 95.5 and is 40 high, so it ends at 135.5, the bottom of the page.
    EXPECT_EQ(page->subviews()[0]->frame(), gfx::Rect(0, 95.5f, 320, 40));
    EXPECT_FLOAT_EQ(page->subviews()[0]->alpha(), 0.5f);
    auto title = std::dynamic_pointer_cast<ui::Label>(page->subviews()[1]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "广告 " + std::to_string(i));
  }
  EXPECT_EQ(carousel->pageCtr()->numberOfPages(), 3);
  EXPECT_EQ(carousel->pageCtr()->superview(), carousel->headView());

  start(1);   // a later answer rebuilds the pages
  EXPECT_EQ(strip->subviews().size(), 1u);
  EXPECT_EQ(carousel->pageCtr()->numberOfPages(), 1);
}

TEST_F(Carousel, ThreeItemsTurnEveryThreeSecondsThenJumpBack) {
  start(3);
  // Starting from page 0, the ticks go to 1, then 2, then wrap to 0, then 1. The offset is always
  // the page number × 320.
  const int pages[] = {1, 2, 0, 1};
  const float offsets[] = {320, 640, 0, 320};
  for (int i = 0; i < 4; ++i) {
    tick();
    EXPECT_EQ(page(), pages[i]) << "tick " << i;
    EXPECT_EQ(offset(), offsets[i]) << "tick " << i;
  }
}

TEST_F(Carousel, NoneOrOneItemKeepsTheStripStillWhileTheTimerRuns) {
  // With zero or one item, the timer keeps running but the strip never moves off page 0.
  for (int n : {0, 1}) {
    start(n);
    for (int i = 0; i < 3; ++i) {
      tick();
      EXPECT_EQ(page(), 0);
      EXPECT_EQ(offset(), 0);
    }
    EXPECT_EQ(carousel->scrollview()->subviews().size(), static_cast<size_t>(n));
    EXPECT_TRUE(carousel->timer()->isValid());
  }
}

TEST_F(Carousel, ASwipeReleasedAtOnePointSevenWidthsShowsPageOneUntilTheNextTick) {
  start(3);
  // 320 × 1.7 = 544, and 544 / 320 = 1.7. The page reads 1 rather than 2, so the fraction is
  // dropped rather than rounded.
  carousel->scrollview()->setContentOffset({320 * 1.7f, 0});
  carousel->scrollViewDidEndDragging(*carousel->scrollview(), true);
  EXPECT_EQ(page(), 1);
  // From page 1 at offset 640, the next tick moves to page 2 and leaves the offset at 640.
  carousel->scrollview()->setContentOffset({640, 0});   // where the strip settles
  tick();
  EXPECT_EQ(page(), 2);
  EXPECT_EQ(offset(), 640);
}

TEST_F(Carousel, ATapHandsOverTheItemOfThatPage) {
  start(3);
  auto page = carousel->scrollview()->subviews()[1];
  ASSERT_EQ(page->gestureRecognizers().size(), 1u);
  // Firing the page's only recognizer directly stands in for a tap on page 1.
  page->gestureRecognizers()[0]->fire();
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0]->title(), "广告 1");
  EXPECT_EQ(tapped[0], (*carousel->dmImgArray())[1]);
}

TEST_F(Carousel, FewerItemsKeepTheStripOnAPageThatExists) {
  // With four items, three ticks reach page 3 at offset 960. Restarting with two items moves the
  // strip to page 1 at offset 320, and the next tick wraps to page 0.
  start(4);
  for (int i = 0; i < 3; ++i) tick();
  ASSERT_EQ(page(), 3);
  ASSERT_EQ(offset(), 960);
  start(2);
  EXPECT_EQ(offset(), 320);   // the last page of the new strip, not blank space past it
  EXPECT_EQ(page(), 1);
  tick();                     // and the turn goes on from there
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(offset(), 0);
}
