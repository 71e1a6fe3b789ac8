/*
 * Builds the application at launch: a black full-screen window, the share-view customiser, the
 * share, crash-report and analytics kits, then the three long-lived screens placed in a drawer
 * container. The feed screen is wrapped in the centre navigation controller and the user screen in
 * a left one with its bar hidden; the profit screen is the right drawer. Automatic sign-in from
 * the stored name and password starts before the drawer becomes the root and the window is shown.
 * shareApplication() gives other code this delegate back by casting the application's installed
 * delegate.
 */
#include "root/TNAppDelegate.h"

#include "BuildConfig.h"
#include "base/UserDefaults.h"
#include "common/AGViewDelegate.h"
#include "common/TNCommon.h"
#include "controller/TNProfitViewController.h"
#include "controller/TNUserViewController.h"
#include "kit/Analytics.h"
#include "kit/CrashReporter.h"
#include "kit/DrawerController.h"
#include "kit/ShareKit.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "root/TNMainViewController.h"
#include "ui/Device.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "view/TNMainTableViewCell.h"

namespace {
// Handed to Analytics::startWithAppkey as its report policy at launch.
constexpr int kAnalyticsReportPolicy = 1;
// The system version from which the navigation bar's tint is set; compared after conversion to
// float, so 7.0 qualifies and 6.1 does not.
constexpr double kTintedBarsSince = 7.0;
}  // namespace

std::shared_ptr<TNAppDelegate> TNAppDelegate::shareApplication() {
  return std::dynamic_pointer_cast<TNAppDelegate>(ui::Application::shared().delegate());
}

bool TNAppDelegate::didFinishLaunchingWithOptions(ui::Application& application, const base::Value&) {
  window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window_->setBackgroundColor(gfx::Color::black());
  viewDelegate_ = std::make_shared<AGViewDelegate>();
  kit::ShareKit::registerApp(config::kShareAppKey);
  kit::ShareKit::connectWeChatWithAppId(config::kWeChatAppId, kit::WeChatConnector::connectorClass());
  kit::CrashReporter::startWithAppKey(config::kCrashAppKey);
  kit::Analytics::startWithAppkey(config::kAnalyticsAppKey, kAnalyticsReportPolicy, "");

  // create() also sends the first feed request, so page 1 is asked for here, before the feed's
  // view exists.
  mainViewController_ = TNMainViewController::create();
  userViewController_ = std::make_shared<TNUserViewController>();
  profitViewController_ = std::make_shared<TNProfitViewController>();
  auto centre = std::make_shared<ui::NavigationController>(mainViewController_);

  if (static_cast<float>(ui::Device::current().systemVersionNumber()) >= kTintedBarsSince) {
    ui::NavigationBar::appearance().barTintColor = TNCommon::colorWithHexValue(0x000000, 1.0f);
  }
  application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  checkAutoLogin();

  auto left = std::make_shared<ui::NavigationController>(userViewController_);
  left->setNavigationBarHidden(true);
  // The profit screen is the initial right drawer; the article screen later swaps in its comment
  // list, and the feed puts the profit screen back when it reappears.
  auto drawer = std::make_shared<kit::DrawerController>(centre, left, profitViewController_);
  drawer->setLeftSize(kLeftSize);
  window_->setRootViewController(drawer);
  window_->makeKeyAndVisible();
  return true;
}

std::vector<gfx::Font> TNAppDelegate::firstScreenFonts() {
  // The feed rows' kind, time and views (as in the row's interface file), the carousel's
  // titles and the rows' titles.
  return {gfx::Font::systemFont(11), gfx::Font::systemFont(12), gfx::Font::boldSystemFont(20),
          TNMainTableViewCell::titleFont()};
}

void TNAppDelegate::checkAutoLogin() {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  std::optional<std::string> email = defaults.stringForKey(UserAccount::kRememberedNameKey);
  std::optional<std::string> password = defaults.stringForKey(UserAccount::kRememberedPasswordKey);
  // Both values must be stored; if either is missing no request is sent.
  if (!email || !password) return;
  TNRequestManager::Parameters form{{"useremail", *email}, {"password", *password}};
  // The success handler keeps its own copies of both values and stores them again; the failure
  // handler ignores the message.
  TNRequestManager::sharedRequest()->requestLoginWithParamer(
      form,
      [email, password](const std::shared_ptr<UserAccount>&) { UserAccount::rememberCredentials(*email, *password); },
      [](const std::string&) {});
}
