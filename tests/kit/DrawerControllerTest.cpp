/*
 * Drives a DrawerController holding three spy controllers on a 320 by 568 screen, with the left
 * size set to 120, and checks positions, animation timing, appearance calls and touch routing.
 * Positions are read from the centre container's presentation frame, which follows the animation,
 * so tests move time on with runFor. SetUp shows the drawer, confirms that only the centre
 * appeared, and clears its calls so each test starts with an empty record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "kit/DrawerController.h"
#include "ui/Button.h"

namespace kit {
namespace {

using Side = DrawerController::Side;
using testing::SpyController;

class DrawerTest : public testing::UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    centre = std::make_shared<SpyController>();
    left = std::make_shared<SpyController>();
    right = std::make_shared<SpyController>();
    drawer = std::make_shared<DrawerController>(centre, left, right);
    // The left size is the ledge left uncovered, so the left drawer is 320 - 120 = 200 points
    // wide.
    drawer->setLeftSize(120);
    show(drawer);
    EXPECT_EQ(centre->calls, (std::vector<std::string>{"will+", "did+"}));
    EXPECT_TRUE(left->calls.empty());
    centre->calls.clear();
  }
  float centreX() const { return drawer->centreContainer()->presentationFrame().x(); }
  // Slide plus bounce plus 0.05 s, so any open or close, bounce included, has finished.
  void settle() { runFor(DrawerController::kSlideSeconds + DrawerController::kBounceSeconds + 0.05); }

  std::shared_ptr<SpyController> centre, left, right;
  std::shared_ptr<DrawerController> drawer;
};

TEST_F(DrawerTest, LeftLeavesA120PointLedgeAndRightOpens200Points) {
  struct Case { Side side; float centreX; gfx::Rect box; };
  // Opening left moves the centre right by 200, with the left box at x 0. Opening right moves it
  // left by 200, with the right box at x 120 = 320 - 200.
  for (Case c : {Case{Side::Left, 200, {0, 0, 200, 568}}, Case{Side::Right, -200, {120, 0, 200, 568}}}) {
    drawer->toggleDrawerSide(c.side, true);
    settle();
    EXPECT_EQ(drawer->openSide(), c.side);
    EXPECT_FLOAT_EQ(centreX(), c.centreX);
    auto box = c.side == Side::Left ? drawer->leftContainer() : drawer->rightContainer();
    EXPECT_EQ(box->frame(), c.box);
    EXPECT_FALSE(box->isHidden());
    // The drawer's controller is laid out at the drawer's width.
    auto vc = c.side == Side::Left ? left : right;
    EXPECT_EQ(vc->view()->frame(), gfx::Rect(0, 0, 200, 568));
    // A close without animation takes effect at once and hides the box again.
    drawer->closeDrawerAnimated(false);
    EXPECT_EQ(drawer->openSide(), Side::None);
    EXPECT_FLOAT_EQ(centreX(), 0);
    EXPECT_TRUE(box->isHidden());
  }
  // The ledge follows the left size, also while open.
  drawer->toggleDrawerSide(Side::Left, false);
  drawer->setLeftSize(60);
  // With a 60-point ledge the open left drawer is 320 - 60 = 260 wide, and the centre moves to 260
  // without reopening.
  EXPECT_FLOAT_EQ(centreX(), 260);
  EXPECT_FLOAT_EQ(left->view()->frame().width(), 260);
}

TEST_F(DrawerTest, CompletionsRunWhenTheAnimationEndsInRequestOrder) {
  std::vector<std::string> order;
  drawer->toggleDrawerSide(Side::Left, true, [&](bool ok) { order.push_back(ok ? "open" : "open-failed"); });
  EXPECT_TRUE(order.empty());
  runFor(DrawerController::kSlideSeconds / 2);
  EXPECT_TRUE(order.empty());
  EXPECT_GT(centreX(), 0);
  EXPECT_LT(centreX(), 200);
  // openSide changes only when the animation completes.
  EXPECT_EQ(drawer->openSide(), Side::None);
  runFor(DrawerController::kSlideSeconds / 2 + 0.02);
  EXPECT_EQ(order, std::vector<std::string>{"open"});

  // Two closes and an open asked at once run one after the other; the close bounces past 0.
  drawer->closeDrawerAnimated(true, [&](bool) {
    order.push_back("close");
    EXPECT_FLOAT_EQ(centreX(), 0) << "completion before the animation ended";
    EXPECT_EQ(drawer->openSide(), Side::None);
  });
  drawer->closeDrawerAnimated(true, [&](bool) { order.push_back("close-again"); });
  // Queued requests run one at a time; this toggle has no animation but still waits behind both
  // closes.
  drawer->toggleDrawerSide(Side::Right, false, [&](bool) { order.push_back("right"); });
  float lowest = centreX();
  for (int i = 0; i < 60 && order.size() < 4; ++i) {
    runFor(1.0 / 60);
    // The lowest position is tracked only while the first close runs, which is where the bounce
    // past 0 happens.
    if (order.size() == 1) lowest = std::min(lowest, centreX());
  }
  EXPECT_LT(lowest, 0.f) << "no bounce past the closed position";
  EXPECT_GE(lowest, -DrawerController::kBounceDistance);
  EXPECT_EQ(order, (std::vector<std::string>{"open", "close", "close-again", "right"}));
  EXPECT_EQ(drawer->openSide(), Side::Right);
  EXPECT_FLOAT_EQ(centreX(), -200);
}

TEST_F(DrawerTest, DrawerControllersGetAppearanceCallsAsTheyOpenAndClose) {
  drawer->toggleDrawerSide(Side::Left, true);
  // will+ comes at the start of the opening animation and did+ at its end.
  EXPECT_EQ(left->calls, std::vector<std::string>{"will+"});
  settle();
  EXPECT_EQ(left->calls, (std::vector<std::string>{"will+", "did+"}));
  EXPECT_TRUE(right->calls.empty());
  EXPECT_TRUE(centre->calls.empty());

  // Switching sides: left goes, right comes.
  drawer->toggleDrawerSide(Side::Right, true);
  settle();
  // Switching sides closes the left drawer fully before the right one has appeared.
  EXPECT_EQ(left->calls, (std::vector<std::string>{"will+", "did+", "will-", "did-"}));
  EXPECT_EQ(right->calls, (std::vector<std::string>{"will+", "did+"}));

  // Replacing the open right drawer swaps the controllers at once.
  auto other = std::make_shared<SpyController>();
  drawer->setRightDrawerViewController(other);
  EXPECT_EQ(right->calls, (std::vector<std::string>{"will+", "did+", "will-", "did-"}));
  EXPECT_EQ(other->calls, (std::vector<std::string>{"will+", "did+"}));
  EXPECT_EQ(drawer->rightDrawerViewController(), other);
  EXPECT_EQ(other->view()->superview(), drawer->rightContainer());
  // of() finds the drawer from any controller it holds.
  EXPECT_EQ(DrawerController::of(*other), drawer);
  EXPECT_FALSE(right->isViewLoaded() && right->view()->superview());
}

TEST_F(DrawerTest, TappingTheLedgeClosesWithoutTouchingTheCentre) {
  int taps = 0;
  auto button = std::make_shared<ui::Button>(gfx::Rect(0, 0, 320, 568));
  // Counts taps that reach the centre through a full-screen button.
  button->addTarget(ui::Control::Action([&] { ++taps; }), ui::ControlEvent::TouchUpInside);
  centre->view()->addSubview(button);
  tap({100, 300});
  EXPECT_EQ(taps, 1);

  drawer->toggleDrawerSide(Side::Left, true);
  settle();
  // At x 260 the tap is on the ledge, the uncovered strip of the centre beside the 200-point
  // drawer. It closes the drawer, and the button underneath does not fire.
  tap({260, 300});   // on the 120-point ledge
  EXPECT_EQ(taps, 1);
  settle();
  EXPECT_EQ(drawer->openSide(), Side::None);
  // Once the drawer is closed, taps reach the centre's button again.
  tap({100, 300});
  EXPECT_EQ(taps, 2);
}

TEST_F(DrawerTest, RequestsWithNothingToDoCompleteOnTheNextPass) {
  bool done = false, finished = true;
  // Closing an already closed drawer still calls back, but only on the next run-loop pass, not
  // during this call.
  drawer->closeDrawerAnimated(true, [&](bool) { done = true; });
  EXPECT_FALSE(done);
  runFor(0);
  EXPECT_TRUE(done);
  drawer->setRightDrawerViewController(nullptr);
  // With no right controller the toggle has nothing to open, reports false and leaves the drawer
  // closed.
  drawer->toggleDrawerSide(Side::Right, true, [&](bool ok) { finished = ok; });
  runFor(0);
  EXPECT_FALSE(finished);
  EXPECT_EQ(drawer->openSide(), Side::None);
}

}  // namespace
}  // namespace kit
