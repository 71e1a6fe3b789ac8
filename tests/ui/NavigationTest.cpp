/*
 * Tests the view controller life cycle and NavigationController: lazy view loading, the order of
 * appearance callbacks during push and pop, where child views sit below the status bar and the
 * navigation bar, hiding the bar, rotation decided by the top controller, and bar items. Screen1
 * appends every callback to g_log, which SetUp clears, so each test can compare the exact call
 * sequence across all controllers. Animated steps finish only once run() or idle() advances the
 * clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

using namespace ui;
using uitest::expectRect;

namespace {

// One log shared by all controllers, so entries from different screens interleave in call order.
std::vector<std::string> g_log;

class Screen1 : public ViewController {
public:
  // Edges default to All, which extends the view under the bars; RectEdge::None keeps it below
  // them.
  explicit Screen1(std::string name, unsigned edges = RectEdge::All) : name_(std::move(name)), edges_(edges) {}
  bool rotates = true;

protected:
  void viewDidLoad() override {
    g_log.push_back(name_ + ".viewDidLoad");
    setEdgesForExtendedLayout(edges_);
  }
  void viewWillAppear(bool) override { g_log.push_back(name_ + ".willAppear"); }
  void viewDidAppear(bool) override { g_log.push_back(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { g_log.push_back(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { g_log.push_back(name_ + ".didDisappear"); }
  bool shouldAutorotate() override { return rotates; }

private:
  std::string name_;
  unsigned edges_;
};

class NavigationTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    g_log.clear();
  }
};

TEST_F(NavigationTest, LazyViewLoadsOnceWithTheApplicationFrame) {
  auto vc = std::make_shared<Screen1>("a");
  EXPECT_FALSE(vc->isViewLoaded());
  const auto& v = vc->view();
  EXPECT_TRUE(vc->isViewLoaded());
  // The application frame: below the 20-point status bar in a 320x568 window.
  expectRect(v->frame(), 0, 20, 320, 548);
  // A second call does not load again, so the log holds a single entry.
  vc->view();
  EXPECT_EQ(g_log, std::vector<std::string>{"a.viewDidLoad"});
  EXPECT_EQ(vc->className(), "Screen1");
  EXPECT_EQ(v->owner(), "Screen1");
}

TEST_F(NavigationTest, PushAndPopRunAppearanceCallsInOrderAndLayOutChildren) {
  auto window = makeWindow();
  auto root = std::make_shared<Screen1>("root", RectEdge::None);
  auto nav = std::make_shared<NavigationController>(root);
  window->setRootViewController(nav);
  // Setting the root loads the view and runs both appearance callbacks without any clock advance.
  EXPECT_EQ(g_log, (std::vector<std::string>{"root.viewDidLoad", "root.willAppear", "root.didAppear"}));
  expectRect(nav->view()->frame(), 0, 0, 320, 568);
  expectRect(nav->navigationBar().frame(), 0, 20, 320, 44);
  // 20 for the status bar plus 44 for the bar gives y 64; 568 - 64 = 504 high.
  expectRect(root->view()->frame(), 0, 64, 320, 504);
  EXPECT_EQ(root->navigationController(), nav);

  g_log.clear();
  auto detail = std::make_shared<Screen1>("detail");
  bool pushed = false;
  double start = now();
  double pushedAt = 0;
  nav->pushViewController(detail, true, [&] {
    pushed = true;
    pushedAt = now();
  });
  // The will-callbacks run when the push starts; the did-callbacks wait for the animation to end.
  EXPECT_EQ(g_log, (std::vector<std::string>{"detail.viewDidLoad", "root.willDisappear", "detail.willAppear"}));
  EXPECT_EQ(nav->topViewController(), detail);
  // 0.2 s is not enough to finish the transition.
  run(0.2);
  EXPECT_FALSE(pushed);
  EXPECT_GT(detail->view()->presentationFrame().x(), 0);   // still sliding in
  run(0.2);
  EXPECT_TRUE(pushed);
  // Completion comes within one frame of kTransitionDuration.
  EXPECT_NEAR(pushedAt - start, NavigationController::kTransitionDuration, 1.0 / 60 + 1e-6);
  EXPECT_EQ(g_log, (std::vector<std::string>{"detail.viewDidLoad", "root.willDisappear", "detail.willAppear",
                                             "root.didDisappear", "detail.didAppear"}));
  // With edges All, the pushed view covers the whole navigation view, bar area included.
  expectRect(detail->view()->frame(), 0, 0, 320, 568);   // extended layout: under the bar
  // The covered root view is removed from the hierarchy once the push ends.
  EXPECT_EQ(root->view()->superview(), nullptr);

  g_log.clear();
  std::weak_ptr<ViewController> weakDetail = detail;
  // After this, the navigation controller holds the only strong reference.
  detail.reset();
  nav->popViewController(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"detail.willDisappear", "root.willAppear"}));
  idle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"detail.willDisappear", "root.willAppear", "detail.didDisappear",
                                             "root.didAppear"}));
  // After the pop finishes, the navigation controller has released the popped controller.
  EXPECT_TRUE(weakDetail.expired());   // popped controllers are released
  expectRect(root->view()->frame(), 0, 64, 320, 504);
  // With only the root left, popping returns null.
  EXPECT_EQ(nav->popViewController(false), nullptr);   // never pops the root
}

TEST_F(NavigationTest, HidingTheBarReLaysOutTheTopChild) {
  auto window = makeWindow();
  auto root = std::make_shared<Screen1>("root", RectEdge::None);
  auto nav = std::make_shared<NavigationController>(root);
  window->setRootViewController(nav);
  // When the hide is animated, the hidden flag changes at once while the bar stays visible until
  // the slide ends.
  nav->setNavigationBarHidden(true, true);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_FALSE(nav->navigationBar().isHidden());   // still sliding away
  idle();
  EXPECT_TRUE(nav->navigationBar().isHidden());
  // With no bar, the child sits just below the status bar: y 20, height 548.
  expectRect(root->view()->frame(), 0, 20, 320, 548);
  // An unanimated show lays out the bar and the child at once.
  nav->setNavigationBarHidden(false, false);
  EXPECT_FALSE(nav->navigationBar().isHidden());
  expectRect(nav->navigationBar().frame(), 0, 20, 320, 44);
  expectRect(root->view()->frame(), 0, 64, 320, 504);
}

TEST_F(NavigationTest, RotationFollowsTheTopController) {
  auto root = std::make_shared<Screen1>("root");
  auto nav = std::make_shared<NavigationController>(root);
  // The answer comes from the current top controller on every call, so later changes to rotates
  // are seen.
  EXPECT_TRUE(nav->shouldAutorotate());
  root->rotates = false;
  EXPECT_FALSE(nav->shouldAutorotate());
  auto top = std::make_shared<Screen1>("top");
  nav->pushViewController(top, false);
  EXPECT_TRUE(nav->shouldAutorotate());
}

TEST_F(NavigationTest, TheBarShowsTheTopItem) {
  auto window = makeWindow();
  auto root = std::make_shared<Screen1>("root");
  root->navigationItem().setTitle("Home");
  auto nav = std::make_shared<NavigationController>(root);
  window->setRootViewController(nav);
  EXPECT_EQ(nav->navigationBar().topItem(), root->navigationItemPtr());
  int taps = 0;
  auto second = std::make_shared<Screen1>("second");
  second->navigationItem().setRightBarButtonItem(
      std::make_shared<BarButtonItem>("Edit", BarButtonItemStyle::Bordered, [&] { ++taps; }));
  nav->pushViewController(second, false);
  EXPECT_EQ(nav->navigationBar().topItem(), second->navigationItemPtr());
  // The right item sits at the right end of the bar; a tap runs its action.
  auto& subs = nav->navigationBar().subviews();
  ASSERT_FALSE(subs.empty());
  // y 42 lies inside the bar's band from 20 to 64, and x 300 is near its right end.
  window->touchDown({300, 42});
  window->touchUp({300, 42});
  EXPECT_EQ(taps, 1);
  // The automatic back button pops.
  window->touchDown({20, 42});
  window->touchUp({20, 42});
  idle();
  EXPECT_EQ(nav->topViewController(), root);
}

}  // namespace
