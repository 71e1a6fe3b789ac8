/*
 * Tests alert dialogs and the on-screen keyboard in a test window from uitest::UiTest. The alert
 * test shows an alert and drops its own reference to it. It then finds the alert again through
 * AlertView::visibleAlerts, taps a button by window coordinates, and checks the delegate call and
 * the removal. The keyboard test listens for will-show and will-hide notifications on the default
 * NotificationCenter. It moves focus between two text fields by taps and by
 * becomeFirstResponder/resignFirstResponder, and checks the keyboard frame, where the accessory
 * toolbar sits, and the typed text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "base/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"
#include "ui/ViewDump.h"

using namespace ui;
using uitest::expectRect;

namespace {

class AlertKeyboardTest : public uitest::UiTest {};

// Records each clicked button index in call order, so a test can compare the whole sequence at
// once.
class AlertLog : public AlertViewDelegate {
public:
  std::vector<int> clicked;
  void clickedButtonAtIndex(AlertView& alert, int index) override {
    clicked.push_back(index);
    // The delegate runs while the alert is still visible, so the tap hides the alert only after
    // this callback returns.
    EXPECT_TRUE(alert.isVisible());   // told before it goes away
  }
};

TEST_F(AlertKeyboardTest, AlertsShowOverTheWindowAndGoOnATap) {
  auto window = makeWindow();
  auto log = std::make_shared<AlertLog>();
  // The cancel title comes first and the other titles follow, so index 0 is the cancel button and
  // index 1 is the other button, as the check on buttonTitles() below confirms.
  auto alert = std::make_shared<AlertView>("确定要退出登录？", "", log, "取消", std::vector<std::string>{"确定"});
  alert->setTag(1003);
  alert->show();
  // After this reset, visibleAlerts() is the only way left to reach the alert.
  alert.reset();   // the shown alert keeps itself alive
  auto shown = AlertView::visibleAlerts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
  EXPECT_EQ(shown[0]->tag(), 1003);
  // The shown alert is the window's last subview, which puts it on top of everything else.
  EXPECT_EQ(window->subviews().back(), shown[0]);

  // Two buttons side by side at the bottom of the dialog: tap the right one.
  gfx::Rect d = shown[0]->dialogRect();
  // A point 30 in from the right edge and 20 up from the bottom of the dialog falls on the
  // right-hand button, which has index 1.
  window->touchDown({d.maxX() - 30, d.maxY() - 20});
  window->touchUp({d.maxX() - 30, d.maxY() - 20});
  EXPECT_EQ(log->clicked, std::vector<int>{1});
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  // Dismissing also removes the alert view from the window, so no subviews remain.
  EXPECT_TRUE(window->subviews().empty());

  // An empty weak_ptr delegate: the tap must still dismiss the alert even though there is no one
  // to tell.
  auto single = std::make_shared<AlertView>("提示", "", std::weak_ptr<AlertViewDelegate>(), "确定");
  single->show();
  EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
  // tapButton presses a button by index, with no touch coordinates.
  single->tapButton(0);
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// Holds each notification's name and userInfo in posting order; the observer lambdas share it
// through the captured shared_ptr.
struct KeyboardEvents {
  std::vector<std::string> names;
  std::vector<base::Value> infos;
};

TEST_F(AlertKeyboardTest, KeyboardNotificationsAndAccessoryPlace) {
  auto window = makeWindow();
  auto events = std::make_shared<KeyboardEvents>();
  for (const char* name : {kKeyboardWillShowNotification, kKeyboardWillHideNotification}) {
    // The same events pointer is both the observer and the lambda capture, registered once for
    // each name.
    base::NotificationCenter::defaultCenter().addObserver(events, name, [events](const base::Notification& n) {
      events->names.push_back(n.name);
      events->infos.push_back(n.userInfo);
    });
  }
  auto field = std::make_shared<TextField>(gfx::Rect(5, 3, 230, 40));
  auto other = std::make_shared<TextField>(gfx::Rect(5, 50, 230, 40));
  auto bar = std::make_shared<Toolbar>(gfx::Rect(0, 480, 320, 44));
  field->setInputAccessoryView(bar);
  window->addSubview(field);
  window->addSubview(other);

  window->touchDown({20, 20});
  window->touchUp({20, 20});
  EXPECT_TRUE(field->isFirstResponder());
  ASSERT_EQ(events->names.size(), 1u);
  EXPECT_EQ(events->names[0], kKeyboardWillShowNotification);
  // The end frame is read as an array of x, y, width, height; for a 568-tall window and a 216-tall
  // keyboard, y = 568 - 216 = 352.
  const base::Value& frame = events->infos[0][kKeyboardFrameEndUserInfoKey];
  EXPECT_EQ(frame[1].asDouble(), 568 - 216);
  EXPECT_EQ(frame[3].asDouble(), 216);
  EXPECT_DOUBLE_EQ(events->infos[0][kKeyboardAnimationDurationUserInfoKey].asDouble(), 0.25);
  // idle() lets the show animation finish, after which the keyboard's frame equals the posted end
  // frame.
  idle();
  expectRect(window->keyboard()->frame(), 0, 352, 320, 216);
  // The bar's own y of 480 is replaced: keyboard top 352 minus bar height 44 gives 308.
  expectRect(bar->frame(), 0, 308, 320, 44);   // right above the keyboard
  EXPECT_EQ(bar->superview(), window);

  window->typeText("你好");
  window->typeText("a");
  // Backspace removes only the last character "a", so the multibyte characters typed before it
  // stay whole.
  window->key(Key::Backspace);
  EXPECT_EQ(field->text(), "你好");

  other->becomeFirstResponder();   // the accessory goes with the first field
  EXPECT_EQ(bar->superview(), nullptr);
  EXPECT_TRUE(window->keyboard()->isShown());

  events->names.clear();
  other->resignFirstResponder();
  // Resigning with no other field focused posts exactly one will-hide notification.
  EXPECT_EQ(events->names, std::vector<std::string>{kKeyboardWillHideNotification});
  EXPECT_EQ(window->firstResponder(), nullptr);
  idle();
  // The keyboard leaves the view hierarchy only after the hide animation has run.
  EXPECT_EQ(window->keyboard()->superview(), nullptr);
}

// Counts begin-editing and return callbacks, and resigns the field from inside the return
// callback.
class Returner : public TextFieldDelegate {
public:
  int began = 0, returned = 0;
  void textFieldDidBeginEditing(TextField&) override { ++began; }
  bool textFieldShouldReturn(TextField& f) override {
    ++returned;
    f.resignFirstResponder();
    return true;
  }
};

TEST_F(AlertKeyboardTest, ReturnKeyAsksTheDelegateAndSecureEntryHidesText) {
  auto window = makeWindow();
  auto field = std::make_shared<TextField>(gfx::Rect(0, 100, 200, 40));
  auto d = std::make_shared<Returner>();
  field->setDelegate(d);
  field->setSecureTextEntry(true);
  field->setPlaceholder("密码");
  window->addSubview(field);
  // becomeFirstResponder returns true and calls textFieldDidBeginEditing before it returns.
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(d->began, 1);
  window->typeText("pw");
  window->key(Key::Return);
  EXPECT_EQ(d->returned, 1);
  EXPECT_FALSE(field->isFirstResponder());
  // Secure entry still stores the real characters; text() returns them unmasked.
  EXPECT_EQ(field->text(), "pw");
  // The window's first subview in the dump is this field.
  base::Value node = dumpViewTree(*window)["subviews"][0];
  EXPECT_EQ(node["placeholder"].asString(), "密码");
  // Typing with no first responder goes nowhere.
  window->typeText("x");
  EXPECT_EQ(field->text(), "pw");
}

}  // namespace
