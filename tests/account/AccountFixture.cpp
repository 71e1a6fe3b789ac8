/*
 * Implements the account fixture's helpers. They reach the drawer and its navigation stacks by
 * casting the window's root view controller, and drive the sign-in screen by tapping its controls.
 * They advance the manual clock through a script command, and read saved property lists with
 * libplist into base::Value trees. The controller helpers dereference drawer() unchecked, so they
 * need a launched app whose root is the drawer.
 */
#include "AccountFixture.h"

#include <plist/plist.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "base/Paths.h"
#include "kit/Toast.h"
#include "model/ItemModel/UserAccount.h"

void AccountFixture::start(host::Options::Screen screen) {
  // Prepare for the screen, then launch, then let pending work settle before any helper looks at
  // the window.
  prepare(screen);
  launch();
  idle();
}

std::shared_ptr<kit::DrawerController> AccountFixture::drawer() const {
  // Null when the root is not a DrawerController.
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

// EXPECT rather than ASSERT, because gtest's ASSERT cannot return a value from a non-void helper.
// A missing button or screen yields null after recording the failure.
std::shared_ptr<TNUserLoginViewController> AccountFixture::openLogin() {
  openLeftDrawer();
  auto button = std::dynamic_pointer_cast<ui::Control>(
      userCentre()->header->viewWithTag(TNUserViewController::kHeaderButtonTag));
  EXPECT_TRUE(button) << "no sign-in button in the header";
  if (!button) return nullptr;
  tap(button);
  // One second on the manual clock lets the push finish before the stack's top is read.
  wait(1);
  auto login = std::dynamic_pointer_cast<TNUserLoginViewController>(leftStack()->topViewController());
  EXPECT_TRUE(login) << "the sign-in screen was not pushed";
  return login;
}

void AccountFixture::signInAsDemo() {
  auto login = openLogin();
  // ASSERT in a void helper returns only from this helper; the caller keeps running.
  ASSERT_TRUE(login);
  login->userNameField->setText(localservice::LocalService::kDemoUserName);
  login->passField->setText(localservice::LocalService::kDemoPassword);
  tap(login->loginButton);
  idle();
  // Settling and then a second on the clock let the sign-in answer arrive and be handled before
  // the account is checked.
  wait(1);
  ASSERT_TRUE(UserAccount::instance()->isLogin());
}

// Formats the script command, e.g. "wait 0.5" or "wait 3".
void AccountFixture::wait(double seconds) { script(fmt::format("wait {}", seconds)); }

void AccountFixture::tap(const std::shared_ptr<ui::Control>& control) {
  ASSERT_TRUE(control);
  // Fires the control's TouchUpInside actions directly, with no hit-testing or touch phases.
  control->sendActionsForControlEvent(ui::ControlEvent::TouchUpInside);
}

std::vector<std::string> AccountFixture::toasts() { return kit::Toast::visibleTexts(); }

namespace {

// libplist's tree as a Value: dictionaries, arrays, texts, booleans and integers.
base::Value toValue(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      base::Value::Dict dict;
      plist_dict_iter iter = nullptr;
      // The iterator and each key are heap copies handed over by libplist, freed here with free; a
      // null key marks the end of the dictionary.
      plist_dict_new_iter(node, &iter);
      for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        if (!key) break;
        dict.set(key, toValue(value));
        free(key);
      }
      free(iter);
      return base::Value(std::move(dict));
    }
    case PLIST_ARRAY: {
      base::Value::Array array;
      for (uint32_t i = 0; i < plist_array_get_size(node); ++i) array.push_back(toValue(plist_array_get_item(node, i)));
      return base::Value(std::move(array));
    }
    case PLIST_STRING: {
      char* text = nullptr;
      plist_get_string_val(node, &text);
      // A string node with no text reads as the empty string.
      base::Value value(std::string(text ? text : ""));
      free(text);
      return value;
    }
    case PLIST_BOOLEAN: {
      uint8_t flag = 0;
      plist_get_bool_val(node, &flag);
      return base::Value(flag != 0);
    }
    case PLIST_UINT: {
      uint64_t number = 0;
      plist_get_uint_val(node, &number);
      return base::Value(static_cast<int64_t>(number));
    }
    // Reals, dates, data and other node kinds become the text "<other>", so they still show up in
    // comparisons.
    default: return base::Value("<other>");
  }
}

}  // namespace

// Reads the whole file as bytes and lets libplist parse it. A missing file or unparsable bytes
// give a default Value.
base::Value AccountFixture::readPlist(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return {};
  base::Value value = toValue(root);
  // The Value holds its own copies, so the libplist tree is freed right after conversion.
  plist_free(root);
  return value;
}

base::Value AccountFixture::accountFile() { return readPlist(UserAccount::savePath()); }

// The user defaults are read from the preferences directory's taluno.plist.
base::Value AccountFixture::defaultsFile() { return readPlist(base::paths::preferences() + "/taluno.plist"); }
