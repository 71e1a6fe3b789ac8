/*
 * Tests how a device orientation change reaches view controllers. The controller that decides is
 * asked shouldAutorotate and supportedInterfaceOrientations, the status bar orientation follows
 * only when both allow the new orientation, and the will and did callbacks run around the change.
 * Turning answers from its constructor values and records each callback as a string holding the
 * argument and the controller's own interfaceOrientation at that moment. The fixture's TearDown
 * puts the shared device back to portrait so one test's orientation does not carry into the next.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Device.h"
#include "ui/NavigationController.h"

namespace {

using O = ui::InterfaceOrientation;
namespace Mask = ui::InterfaceOrientationMask;

// Answers the rotation questions as told and records the calls it hears.
class Turning : public ui::ViewController {
public:
  Turning(bool rotates, unsigned mask) : rotates_(rotates), mask_(mask) {}
  bool shouldAutorotate() override { return rotates_; }
  unsigned supportedInterfaceOrientations() override { return mask_; }
  void willRotateToInterfaceOrientation(O to, double) override {
    calls.push_back("will " + std::to_string(int(to)) + " now " + std::to_string(int(interfaceOrientation())));
  }
  void didRotateFromInterfaceOrientation(O from) override {
    calls.push_back("did " + std::to_string(int(from)) + " now " + std::to_string(int(interfaceOrientation())));
  }
  std::vector<std::string> calls;

private:
  bool rotates_;
  unsigned mask_;
};

class RotationTest : public uitest::UiTest {
protected:
  void TearDown() override {
    ui::Device::current().setOrientation(O::Portrait);
    UiTest::TearDown();
  }
};

// Top sits inside a navigation controller. Its answers decide whether the status bar follows, and
// when it does, top hears the will call before its orientation changes and the did call after it.
TEST_F(RotationTest, TheDecidingScreenIsAskedAndItsVisibleChildrenAreTold) {
  struct Case {
    const char* name;
    bool rotates;
    unsigned mask;
    O to;
    bool follows;
  };
  const Case cases[] = {
      {"refuses", false, Mask::All, O::LandscapeLeft, false},
      {"upside down not supported", true, Mask::AllButUpsideDown, O::PortraitUpsideDown, false},
      {"turns left", true, Mask::AllButUpsideDown, O::LandscapeLeft, true},
      {"turns right", true, Mask::All, O::LandscapeRight, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Device and application are shared objects, so both orientations are reset before each case
    // rather than relying on the previous one.
    ui::Device::current().setOrientation(O::Portrait);
    ui::Application::shared().setStatusBarOrientation(O::Portrait);
    auto top = std::make_shared<Turning>(c.rotates, c.mask);
    auto nav = std::make_shared<ui::NavigationController>(top);
    auto window = makeWindow();
    window->setRootViewController(nav);
    ui::Device::current().setOrientation(c.to);
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), c.follows ? c.to : O::Portrait);
    std::vector<std::string> expected;
    // The refusing cases expect no calls at all, not a will without a did.
    if (c.follows) expected = {"will " + std::to_string(int(c.to)) + " now 1", "did 1 now " + std::to_string(int(c.to))};
    EXPECT_EQ(top->calls, expected);
  }
}

// The root refuses, so the device turns while the status bar stays portrait. An overlay controller
// presented over the window then becomes the one that decides and brings the status bar to the
// device's orientation at once, with no new device event.
TEST_F(RotationTest, AScreenOverTheWindowDecidesAndCatchesUpWithTheDevice) {
  auto root = std::make_shared<Turning>(false, Mask::All);
  auto window = makeWindow();
  window->setRootViewController(root);
  ui::Device::current().setOrientation(O::LandscapeLeft);
  EXPECT_EQ(ui::Application::shared().statusBarOrientation(), O::Portrait);   // the root refused

  auto over = std::make_shared<Turning>(true, Mask::All);
  window->presentOverlayController(over);
  EXPECT_EQ(over->view()->superviewPtr(), window.get());
  EXPECT_EQ(over->view()->frame(), window->bounds());
  EXPECT_TRUE(over->isVisible());
  EXPECT_EQ(ui::Application::shared().statusBarOrientation(), O::LandscapeLeft);   // it follows at once
  ASSERT_EQ(over->calls.size(), 2u);
  // Only the overlay is told of the rotation; the root, which refused, hears nothing.
  EXPECT_TRUE(root->calls.empty());

  window->dismissOverlayController(over.get());
  EXPECT_FALSE(over->isVisible());
  EXPECT_EQ(over->view()->superviewPtr(), nullptr);
  // Dismissing the overlay hands the deciding role back to the root controller.
  EXPECT_EQ(window->rotationController(), root);
}

}  // namespace
