/*
 * Drives a ScrollView through simulated touches, wheel events and direct offset changes on the
 * test clock, and checks the resulting offsets and the order of delegate calls. The Recorder
 * collapses each run of scrollViewDidScroll into one "didScroll*" entry, so expected sequences do
 * not depend on how many frames a scroll took. drag advances the clock before every finger move,
 * so the view sees a speed set by the requested duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/ScrollView.h"

using namespace ui;

namespace {

class Recorder : public ScrollViewDelegate {
public:
  std::vector<std::string> calls;
  float offsetAtEndDrag = 0;
  // For didScroll, didScroll, willBeginDecelerating, didScroll the list becomes "didScroll*",
  // "willBeginDecelerating", "didScroll*".
  void note(const std::string& s) {
    if (s == "didScroll" && !calls.empty() && calls.back() == "didScroll*") return;
    calls.push_back(s == "didScroll" ? "didScroll*" : s);
  }
  void scrollViewDidScroll(ScrollView&) override { note("didScroll"); }
  void scrollViewWillBeginDragging(ScrollView&) override { note("willBeginDragging"); }
  void scrollViewDidEndDragging(ScrollView& sv, bool decelerate) override {
    // Summing both axes lets one value serve the vertical tests and the horizontal paging test,
    // since the other axis stays at 0 in each.
    offsetAtEndDrag = sv.contentOffset().x + sv.contentOffset().y;
    note(decelerate ? "didEndDragging(yes)" : "didEndDragging(no)");
  }
  void scrollViewWillBeginDecelerating(ScrollView&) override { note("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ScrollView&) override { note("didEndDecelerating"); }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { note("didEndScrollingAnimation"); }
};

class ScrollViewTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeWindow();
    sv = std::make_shared<ScrollView>(gfx::Rect(0, 0, 320, 400));
    sv->setContentSize({320, 4000});
    rec = std::make_shared<Recorder>();
    sv->setDelegate(rec);
    window->addSubview(sv);
  }
  // Finger from `a` to `b` over `seconds` in 60 Hz steps; `hold` rests before lifting.
  void drag(gfx::Point a, gfx::Point b, double seconds, bool hold = false) {
    window->touchDown(a);
    // At least one step. A 0.2-second drag makes 12 steps, each moving the finger a twelfth of the
    // way from a to b.
    int steps = std::max(1, static_cast<int>(seconds * 60));
    for (int i = 1; i <= steps; ++i) {
      run(1.0 / 60);
      float f = static_cast<float>(i) / steps;
      window->touchMoved({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    }
    // Resting 0.2 s and repeating the last point releases a finger at rest; the held-release test
    // expects no deceleration after it.
    if (hold) {
      run(0.2);
      window->touchMoved(b);
    }
    window->touchUp(b);
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<ScrollView> sv;
  std::shared_ptr<Recorder> rec;
};

TEST_F(ScrollViewTest, FlickDeceleratesWithDelegateCallsInOrder) {
  drag({160, 300}, {160, 100}, 0.2);
  EXPECT_FALSE(sv->isDragging());
  EXPECT_TRUE(sv->isDecelerating());
  float released = sv->contentOffset().y;
  // The finger moved 200 points in 12 steps of about 16.7; scrolling starts from the first step,
  // which crosses the threshold, so 200 − 16.7 ≈ 183.3.
  EXPECT_NEAR(released, 183.3, 1);   // 200 points less the first step that crossed the threshold
  idle();
  EXPECT_FALSE(sv->isDecelerating());
  EXPECT_GT(sv->contentOffset().y, released + 100);   // it kept going
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"willBeginDragging", "didScroll*", "didEndDragging(yes)",
                                                  "willBeginDecelerating", "didScroll*", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, HeldReleaseStopsWithoutDeceleration) {
  drag({160, 300}, {160, 200}, 0.2, true);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"willBeginDragging", "didScroll*", "didEndDragging(no)"}));
  EXPECT_FALSE(sv->isDecelerating());
  // The same count as the flick: 100 points less the first of 12 steps, 100 − 8.3 ≈ 83.3.
  EXPECT_NEAR(sv->contentOffset().y, 83.3, 1);
  idle();
  EXPECT_EQ(rec->calls.size(), 3u);
}

// Pulling down at the top moves the offset below 0 by less than the 200-point finger travel. The
// release then decelerates back to 0 even after a held finger.
TEST_F(ScrollViewTest, PullingPastTheTopRubberBandsAndBouncesBack) {
  drag({160, 100}, {160, 300}, 0.3, true);
  float pulled = sv->contentOffset().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -190);   // resisted: less than the finger moved
  EXPECT_EQ(rec->calls.back(), "willBeginDecelerating");
  idle();
  EXPECT_EQ(sv->contentOffset().y, 0);
  EXPECT_EQ(rec->calls.back(), "didEndDecelerating");
  // Without bouncing the offset stays in range.
  sv->setBounces(false);
  drag({160, 100}, {160, 300}, 0.3, true);
  EXPECT_EQ(sv->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, PagingSettlesOnAPage) {
  sv->setContentSize({320 * 4, 400});
  sv->setPagingEnabled(true);
  // A slow drag past half a page settles on the nearest page.
  drag({300, 200}, {100, 200}, 1.0, true);
  EXPECT_NEAR(rec->offsetAtEndDrag, 186.7, 1);
  idle();
  EXPECT_EQ(sv->contentOffset().x, 320);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"willBeginDragging", "didScroll*", "didEndDragging(yes)",
                                                  "willBeginDecelerating", "didScroll*", "didEndDecelerating"}));
  // A quick short flick goes one page on; a slow short drag falls back.
  drag({200, 200}, {140, 200}, 0.1);
  idle();
  EXPECT_EQ(sv->contentOffset().x, 640);
  drag({200, 200}, {140, 200}, 1.0, true);
  idle();
  EXPECT_EQ(sv->contentOffset().x, 640);
  // Never more than one page per drag, and never past the last page.
  drag({310, 200}, {10, 200}, 0.1);
  idle();
  EXPECT_EQ(sv->contentOffset().x, 960);
  drag({310, 200}, {10, 200}, 0.1);
  idle();
  EXPECT_EQ(sv->contentOffset().x, 960);
}

TEST_F(ScrollViewTest, AnimatedOffsetsAndScrollRectToVisible) {
  // An animated change leaves the offset untouched until the clock runs.
  sv->setContentOffset({0, 500}, true);
  EXPECT_EQ(sv->contentOffset().y, 0);
  idle();
  EXPECT_EQ(sv->contentOffset().y, 500);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"didScroll*", "didEndScrollingAnimation"}));
  // With the view showing 500..900, a rect at 600..700 is already inside. The one at 1000..1100
  // needs its bottom at the view's bottom, 1100 − 400 = 700, and the one at 100..200 its top at
  // the top, 100.
  sv->scrollRectToVisible({0, 600, 320, 100}, false);
  EXPECT_EQ(sv->contentOffset().y, 500);   // already shown
  sv->scrollRectToVisible({0, 1000, 320, 100}, false);
  EXPECT_EQ(sv->contentOffset().y, 700);   // least movement: bottom aligned
  sv->scrollRectToVisible({0, 100, 320, 100}, false);
  EXPECT_EQ(sv->contentOffset().y, 100);
}

TEST_F(ScrollViewTest, ShrunkContentBringsARestingOffsetBackWithinIt) {
  sv->setContentOffset({0, 3000});
  rec->calls.clear();
  // The largest offset is now 1000 − 400 = 600, reported with one run of didScroll calls.
  sv->setContentSize({320, 1000});
  EXPECT_EQ(sv->contentOffset().y, 600);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"didScroll*"}));
  sv->setContentSize({320, 2000});
  EXPECT_EQ(sv->contentOffset().y, 600);   // more content leaves it where it was

  // Under a finger the offset stays with the finger; the release settles within the new end.
  sv->setContentOffset({0, 1600});
  window->touchDown({160, 300});
  for (int i = 1; i <= 12; ++i) {
    run(1.0 / 60);
    window->touchMoved({160, 300.0f - 10 * i});
  }
  ASSERT_TRUE(sv->isDragging());
  const float held = sv->contentOffset().y;
  sv->setContentSize({320, 1000});
  EXPECT_EQ(sv->contentOffset().y, held);
  run(0.2);
  window->touchUp({160, 180});
  idle();
  EXPECT_EQ(sv->contentOffset().y, 600);
}

TEST_F(ScrollViewTest, WheelScrollsWithinTheContent) {
  // Wheel deltas add to the offset and clamp to 0..3600, the content's 4000 points less the view's
  // 400.
  window->scrollWheel({100, 100}, 0, 150);
  EXPECT_EQ(sv->contentOffset().y, 150);
  window->scrollWheel({100, 100}, 0, -1000);
  EXPECT_EQ(sv->contentOffset().y, 0);
  window->scrollWheel({100, 100}, 0, 99999);
  EXPECT_EQ(sv->contentOffset().y, 3600);
}

}  // namespace
