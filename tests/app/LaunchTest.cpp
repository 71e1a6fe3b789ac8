/*
 * Tests the app's launch through AppHarness, where each test calls prepare(), then launch(), then
 * idle() to drain the run loop. ObservedDelegate overrides checkAutoLogin to record the state at
 * the moment the automatic sign-in begins: the window, the root, the three screens, the share
 * registration and the HUD count. It then runs the real sign-in between two HUD counts. The Launch
 * fixture adds helpers that write credentials to the standard user defaults, fetch the drawer root
 * and count visible alerts. Tests that loop over cases call TearDown() and SetUp() by hand so that
 * each case starts from a fresh fixture.
 */
#include "AppHarness.h"

#include "BuildConfig.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "controller/TNProfitViewController.h"
#include "controller/TNUserViewController.h"
#include "kit/DrawerController.h"
#include "kit/ProgressHud.h"
#include "kit/ShareKit.h"
#include "kit/Toast.h"
#include "model/ItemModel/UserAccount.h"
#include "root/TNMainViewController.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"

namespace {

// Notes what exists at the moment the launch starts the automatic sign-in.
class ObservedDelegate : public TNAppDelegate {
public:
  // Each default is the opposite of what the first test expects, so if the override is never
  // reached those expectations fail instead of passing by default.
  bool hadWindow = false, hadRoot = true, hadScreens = false;
  size_t overlaysBefore = 0, overlaysAfter = 0;
  std::string shareKey, weChatAppId;
  // Everything is read before the base call. The HUD count is taken on both sides of it, so
  // overlaysAfter minus overlaysBefore is exactly what the sign-in itself added to the window.
  void checkAutoLogin() override {
    shareKey = kit::ShareKit::appKey();
    // The app id stays unset when no WeChat Timeline connector is registered.
    if (auto* weChat = kit::ShareKit::connectorFor(kit::ShareType::WeChatTimeline)) weChatAppId = weChat->appId();
    hadWindow = window() != nullptr;
    // The hadWindow check comes first, so window() is never dereferenced when it is null.
    hadRoot = hadWindow && window()->rootViewController() != nullptr;
    hadScreens = mainViewController() && userViewController() && profitViewController();
    // HUDs are counted only when a window exists; without one, both counts stay 0.
    if (hadWindow) overlaysBefore = kit::ProgressHud::allHUDsForView(window()).size();
    TNAppDelegate::checkAutoLogin();
    if (hadWindow) overlaysAfter = kit::ProgressHud::allHUDsForView(window()).size();
  }
};

class Launch : public AppHarness {
protected:
  // Writes the two keys that the auto sign-in reads and that the tests later compare.
  // synchronize() persists them before launch() runs.
  void storeCredentials(const std::string& name, const std::string& password) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setString("useremail", name);
    defaults.setString("password", password);
    defaults.synchronize();
  }
  // Yields null when the root is missing or is not a DrawerController, so callers assert on it.
  std::shared_ptr<kit::DrawerController> drawer() const {
    return std::dynamic_pointer_cast<kit::DrawerController>(window->rootViewController());
  }
  size_t alerts() const { return ui::AlertView::visibleAlerts().size(); }
};

}  // namespace

TEST_F(Launch, SignInStartsBeforeTheContainerWithItsOverlayOnTheWindow) {
  // The credentials are written after prepare() and before launch(), so this launch finds them.
  prepare();
  storeCredentials(localservice::LocalService::kDemoUserName, localservice::LocalService::kDemoPassword);
  // The share registration is cleared so that the key and app id seen in checkAutoLogin can only
  // come from this launch.
  kit::ShareKit::resetForTesting();
  auto observed = std::make_shared<ObservedDelegate>();
  launch(observed);
  EXPECT_TRUE(observed->hadWindow);
  EXPECT_EQ(observed->shareKey, config::kShareAppKey);   // registered before the sign-in, key as configured
  EXPECT_EQ(observed->weChatAppId, config::kWeChatAppId);
  // The screens already exist but the drawer is not yet the root, so the sign-in starts before the
  // container is installed.
  EXPECT_FALSE(observed->hadRoot);
  EXPECT_TRUE(observed->hadScreens);
  EXPECT_EQ(observed->overlaysAfter, observed->overlaysBefore + 1);   // the sign-in's overlay, on the window

  auto root = drawer();
  ASSERT_TRUE(root);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->backgroundColor(), gfx::Color::black());
  // 120 is the same width that TallAndShortScreens relies on when it expects the centre at x = 320
  // - 120.
  EXPECT_EQ(root->leftSize(), 120);
  EXPECT_EQ(root->rightDrawerViewController(), app->profitViewController());   // bare, no stack around it
  auto centre = std::dynamic_pointer_cast<ui::NavigationController>(root->centreViewController());
  auto left = std::dynamic_pointer_cast<ui::NavigationController>(root->leftDrawerViewController());
  ASSERT_TRUE(centre && left);
  EXPECT_EQ(centre->viewControllers().front(), app->mainViewController());
  EXPECT_FALSE(centre->isNavigationBarHidden());
  EXPECT_EQ(left->viewControllers().front(), app->userViewController());
  EXPECT_TRUE(left->isNavigationBarHidden());
  EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
  EXPECT_EQ(TNAppDelegate::shareApplication(), app);

  // Draining the run loop lets the login request complete and its HUD leave the window.
  idle();
  EXPECT_TRUE(kit::ProgressHud::allHUDsForView(window).empty());
  // The last request to the login endpoint must carry exactly the stored name and password.
  auto login = service->lastRequestTo("userlogin.php");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->field("useremail"), localservice::LocalService::kDemoUserName);
  EXPECT_EQ(login->field("password"), localservice::LocalService::kDemoPassword);
  EXPECT_TRUE(UserAccount::instance()->isLogin());
  EXPECT_EQ(base::UserDefaults::standard().stringForKey("useremail"), localservice::LocalService::kDemoUserName);
  EXPECT_EQ(base::UserDefaults::standard().stringForKey("password"), localservice::LocalService::kDemoPassword);
  EXPECT_TRUE(kit::Toast::visibleTexts().empty());
}

TEST_F(Launch, AutoSignInIsSilentWithoutCredentialsOrWhenItFails) {
  struct Case {
    const char* name;
    std::optional<std::pair<std::string, std::string>> credentials;
    bool offline;
    // Toast count expected after the launch settles; only the offline case expects one.
    size_t toasts;   // the feed's own failure is the only message offline
  } cases[] = {
      {"no credentials", std::nullopt, false, 0},
      {"only a name", std::nullopt, false, 0},
      {"wrong password", std::make_pair(std::string("demo"), std::string("nope")), false, 0},
      {"no network", std::make_pair(std::string("demo"), std::string("123456")), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Offline cases point the app at port 1 on the loopback address instead of the local service,
    // so no login request reaches it and requestCount stays 0.
    serviceAddress = c.offline ? "http://127.0.0.1:1/app/" : "";
    prepare();
    if (c.credentials) storeCredentials(c.credentials->first, c.credentials->second);
    // "only a name" has no credentials pair, so storeCredentials is skipped and only the name is
    // written; the expected login count is therefore 0.
    if (std::string(c.name) == "only a name") base::UserDefaults::standard().setString("useremail", "demo");
    // Cleared before launch so that requestCount counts only this launch's requests.
    service->clearRequests();
    launch();
    idle();
    const size_t logins = service->requestCount("userlogin.php");
    // Worked cases: "wrong password" has credentials and is online, so 1 request; "no network" has
    // credentials but is offline, so 0; the other two have no pair, so 0.
    EXPECT_EQ(logins, c.credentials && !c.offline ? 1u : 0u);
    EXPECT_FALSE(UserAccount::instance()->isLogin());
    EXPECT_EQ(kit::Toast::visibleTexts().size(), c.toasts);
    EXPECT_EQ(alerts(), 0u);
    if (c.credentials) {
      // A failed sign-in leaves the stored credentials as they were.
      EXPECT_EQ(base::UserDefaults::standard().stringForKey("password"), c.credentials->second);
    }
    // TEST_F wraps the whole loop in a single SetUp/TearDown, so the fixture is reset by hand per
    // case; the last SetUp is paired with gtest's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(Launch, BarTintIsSetFromSystemSevenOn) {
  for (const char* version : {"6.1", "7.0", "7.1.2"}) {
    SCOPED_TRACE(version);
    prepare();
    ui::Device::current().setSystemVersion(version);
    // The appearance proxy is shared across launches, so the tint is cleared first; otherwise a
    // previous launch's tint would hide the 6.1 case.
    ui::NavigationBar::appearance().barTintColor.reset();
    launch();
    // Only "6.1" expects no tint; "7.0" and "7.1.2" both expect black.
    const bool tinted = std::string(version) != "6.1";
    EXPECT_EQ(ui::NavigationBar::appearance().barTintColor.has_value(), tinted);
    if (tinted) {
      EXPECT_EQ(*ui::NavigationBar::appearance().barTintColor, gfx::Color::black());
    }
    idle();
    TearDown();
    SetUp();
  }
  // Leaves the shared device at 7.0 for whatever runs after this test.
  ui::Device::current().setSystemVersion("7.0");
}

TEST_F(Launch, TallAndShortScreensGiveTheFeedTheRoomBelowTheBar) {
  for (auto screen : {host::Options::Screen::Tall, host::Options::Screen::Short}) {
    // Worked: Tall gives h = 568, so the feed's view is (0, 64, 320, 504); Short gives h = 480, so
    // it is (0, 64, 320, 416).
    const float h = screen == host::Options::Screen::Tall ? 568 : 480;
    SCOPED_TRACE(h);
    prepare(screen);
    launch();
    idle();
    base::Value state = dump();
    EXPECT_EQ(state["screen"]["height"].asDouble(), h);
    EXPECT_EQ(window->frame(), gfx::Rect(0, 0, 320, h));
    auto main = app->mainViewController();
    ASSERT_TRUE(main->isViewLoaded());
    EXPECT_EQ(main->view()->frame(), gfx::Rect(0, 64, 320, h - 64));
    // The list ends at the bottom edge of the screen, not below it.
    EXPECT_EQ(main->tableView()->frame(), gfx::Rect(0, 0, 320, h - 64));
    // With the left drawer open, 120 points of the feed stay visible.
    main->toggleLeftView();
    idle();
    auto root = std::dynamic_pointer_cast<kit::DrawerController>(window->rootViewController());
    // Opening the left drawer moves the centre container right by 320 - 120 = 200 points, leaving
    // 120 points of the feed on screen.
    EXPECT_EQ(root->centreContainer()->frame().x(), 320 - 120);
    TearDown();
    SetUp();
  }
}
