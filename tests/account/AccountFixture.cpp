#include "AccountFixture.h"

#include <cstdio>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/Paths.h"
#include "kit/Toast.h"
#include "model/ItemModel/UserAccount.h"

void AccountFixture::start(host::Options::Screen screen) {
  prepare(screen);
  launch();
  idle();
}

std::shared_ptr<kit::DrawerController> AccountFixture::drawer() const {
  return std::dynamic_pointer_cast<kit::DrawerController>(window->rootViewController());
}

std::shared_ptr<ui::NavigationController> AccountFixture::leftStack() const {
  return std::dynamic_pointer_cast<ui::NavigationController>(drawer()->leftDrawerViewController());
}

std::shared_ptr<ui::NavigationController> AccountFixture::centreStack() const {
  return std::dynamic_pointer_cast<ui::NavigationController>(drawer()->centreViewController());
}

void AccountFixture::openLeftDrawer() {
  drawer()->openDrawerSide(kit::DrawerController::Side::Left, false);
  idle();
}

std::shared_ptr<TNUserLoginViewController> AccountFixture::openLogin() {
  openLeftDrawer();
  auto button = std::dynamic_pointer_cast<ui::Control>(
      userCentre()->header->viewWithTag(TNUserViewController::kHeaderButtonTag));
  EXPECT_TRUE(button) << "no sign-in button in the header";
  if (!button) return nullptr;
  tap(button);
  wait(1);
  auto login = std::dynamic_pointer_cast<TNUserLoginViewController>(leftStack()->topViewController());
  EXPECT_TRUE(login) << "the sign-in screen was not pushed";
  return login;
}

void AccountFixture::signInAsDemo() {
  auto login = openLogin();
  ASSERT_TRUE(login);
  login->userNameField->setText(localservice::LocalService::kDemoUserName);
  login->passField->setText(localservice::LocalService::kDemoPassword);
  tap(login->loginButton);
  idle();
  wait(1);
  ASSERT_TRUE(UserAccount::instance()->isLogin());
}

void AccountFixture::wait(double seconds) { script(fmt::format("wait {}", seconds)); }

void AccountFixture::tap(const std::shared_ptr<ui::Control>& control) {
  ASSERT_TRUE(control);
  control->sendActionsForControlEvent(ui::ControlEvent::TouchUpInside);
}

std::vector<std::string> AccountFixture::toasts() { return kit::Toast::visibleTexts(); }

base::Value AccountFixture::readPlist(const std::string& path) {
  const std::string command = fmt::format(
      "python3 -c 'import json, plistlib, sys; print(json.dumps(plistlib.load(open(sys.argv[1], \"rb\"))))' "
      "'{}' 2>/dev/null",
      path);
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  if (out.empty()) return {};
  base::JsonResult parsed = base::parseJson(out);
  return parsed.ok() ? parsed.value : base::Value();
}

base::Value AccountFixture::accountFile() { return readPlist(UserAccount::savePath()); }

base::Value AccountFixture::defaultsFile() { return readPlist(base::paths::preferences() + "/taluno.plist"); }
