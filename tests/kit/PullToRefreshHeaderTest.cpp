/*
 * Drives the pull-to-refresh header through real touches on a scroll view inside a shown
 * controller. Owner forwards the scroll view's delegate calls to the header and answers the
 * header's questions, so the header's state follows the drag. The pull helper moves a finger in
 * steps on the manual clock, and the tests then check the header's state, its labels and the
 * list's inset. Refreshing is finished by hand: the test clears the loading flag and then calls
 * dataSourceDidFinishedLoading.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "kit/PullToRefreshHeader.h"
#include "ui/ScrollView.h"

namespace kit {
namespace {

// A list screen's part: forwards the scroll view's calls and answers the header.
class Owner : public ui::ScrollViewDelegate, public PullToRefreshHeaderDelegate {
public:
  // Set by the fixture before the header is added, since every forwarded call goes through it.
  std::shared_ptr<PullToRefreshHeader> header;
  int triggers = 0;
  bool loading = false;
  void scrollViewDidScroll(ui::ScrollView& sv) override { header->scrollViewDidScroll(sv); }
  void scrollViewDidEndDragging(ui::ScrollView& sv, bool) override { header->scrollViewDidEndDragging(sv); }
  // Setting loading makes refreshHeaderDataSourceIsLoading report busy; the second pull in the
  // first test relies on that to see no new trigger.
  void refreshHeaderDidTriggerRefresh(PullToRefreshHeader&) override {
    ++triggers;
    loading = true;
  }
  bool refreshHeaderDataSourceIsLoading(PullToRefreshHeader&) override { return loading; }
  std::optional<std::chrono::system_clock::time_point> refreshHeaderDataSourceLastUpdated(PullToRefreshHeader&) override {
    // Returns the current time, so after refreshLastUpdatedDate the label holds a date rather than
    // "never".
    return std::chrono::system_clock::now();
  }
};

class PullTest : public testing::UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    auto vc = std::make_shared<ui::ViewController>();
    show(vc);
    list = std::make_shared<ui::ScrollView>(gfx::Rect(0, 0, 320, 400));
    list->setContentSize({320, 1000});
    vc->view()->addSubview(list);
    // The frame sits at y -400 and is 400 high, so the header fills the area above the content
    // that pulling down reveals.
    owner->header = std::make_shared<PullToRefreshHeader>(gfx::Rect(0, -400, 320, 400));
    owner->header->setDelegate(owner);
    list->addSubview(owner->header);
    list->setDelegate(owner);
    // Fills the last-updated label from the delegate before any test inspects it.
    owner->header->refreshLastUpdatedDate();
  }
  // Pulls the list down by `distance` points of finger travel, frame by frame.
  void pull(float distance, bool release) {
    // Touches are delivered in window coordinates, so the list point (160, 50) is converted first.
    gfx::Point at = list->convertPointTo({160, 50}, nullptr);
    window_->touchDown(at);
    for (int i = 1; i <= 30; ++i) {
      runFor(1.0 / 60);
      window_->touchMoved({at.x, at.y + distance * float(i) / 30});
    }
    runFor(0.2);
    window_->touchMoved({at.x, at.y + distance});
    if (release) window_->touchUp({at.x, at.y + distance});
  }

  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<ui::ScrollView> list;
};

TEST_F(PullTest, PullingPastTheThresholdArmsAndReleasingTriggersOnce) {
  auto& h = *owner->header;
  EXPECT_EQ(h.state(), PullToRefreshHeader::State::Normal);
  EXPECT_EQ(h.statusLabel()->text(), "Pull down to refresh...");
  EXPECT_NE(h.lastUpdatedLabel()->text().find("Last Updated:"), std::string::npos);
  EXPECT_EQ(h.lastUpdatedLabel()->text().find("never"), std::string::npos);

  pull(300, false);
  ASSERT_LT(list->contentOffset().y, -PullToRefreshHeader::kTriggerDistance);
  EXPECT_EQ(h.state(), PullToRefreshHeader::State::Pulling);
  EXPECT_EQ(h.statusLabel()->text(), "Release to refresh...");
  // Lifting the finger at a different point still ends the drag, and that is what the header acts
  // on.
  window_->touchUp(window_->bounds().center());
  EXPECT_EQ(owner->triggers, 1);
  EXPECT_EQ(h.state(), PullToRefreshHeader::State::Loading);
  EXPECT_TRUE(h.spinner()->isAnimating());
  EXPECT_TRUE(h.arrow()->isHidden());
  runFor(1);
  // While loading, the header keeps kLoadingInset at the list's top so it stays visible.
  EXPECT_FLOAT_EQ(list->contentInset().top, PullToRefreshHeader::kLoadingInset);

  // A full pull and release while the delegate reports loading must not call the trigger again.
  pull(300, true);   // while loading nothing triggers again
  runFor(1);
  EXPECT_EQ(owner->triggers, 1);

  owner->loading = false;
  // Only after loading is cleared does finishing return the header to Normal, remove the inset and
  // stop the spinner.
  h.dataSourceDidFinishedLoading(*list);
  runFor(1);
  EXPECT_EQ(h.state(), PullToRefreshHeader::State::Normal);
  EXPECT_EQ(list->contentInset(), gfx::EdgeInsets{});
  EXPECT_FALSE(h.spinner()->isAnimating());
}

TEST_F(PullTest, AShortPullOnlyBouncesBack) {
  // A 40-point pull is expected to stay short of kTriggerDistance, so releasing just scrolls back
  // to offset 0.
  pull(40, true);
  runFor(1);
  EXPECT_EQ(owner->triggers, 0);
  EXPECT_EQ(owner->header->state(), PullToRefreshHeader::State::Normal);
  EXPECT_FLOAT_EQ(list->contentOffset().y, 0);
}

}  // namespace
}  // namespace kit
