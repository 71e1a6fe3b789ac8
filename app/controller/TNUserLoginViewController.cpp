/*
 * Runs a screen that both signs in and registers through the shared request manager. The
 * constructor ties outlet and action names to members, and viewDidLoad then sets this screen as
 * the delegate of every field, places the title and builds the keyboard form bar. getVerCode
 * checks the mobile number and asks for an SMS code; a successful answer starts a repeating
 * one-second timer whose ticks (timerAction) count secondSixTen_ down on the code button.
 * viewWillDisappear pauses that timer and viewWillAppear resumes it. Both send buttons check their
 * form first and then share requestAccount, whose success callback stores the credentials, runs
 * the login block and pops the screen.
 */
#include "controller/TNUserLoginViewController.h"

#include <initializer_list>
#include <utility>

#include <fmt/format.h>

#include "base/RunLoop.h"
#include "common/TNCommon.h"
#include "extendUI/NavigationItemAddition.h"
#include "extendUI/ViewAddition.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "ui/NavigationController.h"

namespace {

constexpr const char* kCountingBackground = "getCode_Select.png";
// A success answer that did not sign anybody in (no session token in it).
constexpr const char* kNoSessionMessage = "网络出错了";

// Unicode characters of a UTF-8 text.
size_t characterCount(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
  // once whatever its length: "中1" is four bytes but counts 2, and an 11-digit mobile number
  // counts 11.
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// An unconnected outlet reads as empty text, so it fails the emptiness checks instead of being
// dereferenced.
std::string textOf(const std::shared_ptr<ui::TextField>& field) { return field ? field->text() : std::string(); }

// A field that must not be left empty and the notice for it.
struct Required {
  // A reference to the member pointer itself; it is only read while firstEmpty runs, within the
  // full expression that builds the list.
  const std::shared_ptr<ui::TextField>& field;
  const char* notice;
};

// The notice of the first of `fields` left empty.
std::optional<std::string> firstEmpty(std::initializer_list<Required> fields) {
  // Fields are checked in list order, so only the earliest empty field is reported; a sign-in with
  // both fields empty gets the name notice, not the password one.
  for (const Required& required : fields) {
    if (textOf(required.field).empty()) return required.notice;
  }
  return std::nullopt;
}

}  // namespace

// Each name must match the one in the interface file, or that outlet stays null and the checks
// below treat its field as empty.
TNUserLoginViewController::TNUserLoginViewController() : TNRootViewController(kInterfaceName) {
  outlets().add("_scrollView", _scrollView);
  outlets().add("navBgImg", navBgImg);
  outlets().add("regisBgImg", regisBgImg);
  outlets().add("userNameField", userNameField);
  outlets().add("passField", passField);
  outlets().add("emailField", emailField);
  outlets().add("verCode", verCode);
  outlets().add("userField", userField);
  outlets().add("passwordField", passwordField);
  outlets().add("confirmField", confirmField);
  outlets().add("alixPayField", alixPayField);
  outlets().add("getVerCodeBtn", getVerCodeBtn);
  outlets().add("loginButton", loginButton);
  outlets().add("registerButton", registerButton);
  outlets().add("cancelButton", cancelButton);
  // Each action hands its own button to the handler as the sender.
  actions().add("getVerCode:", [this] { getVerCode(getVerCodeBtn.get()); });
  actions().add("loginButtonClicked:", [this] { loginButtonClicked(loginButton.get()); });
  actions().add("registerButtonClicked:", [this] { registerButtonClicked(registerButton.get()); });
  actions().add("cancel:", [this] { cancel(cancelButton.get()); });
}

TNUserLoginViewController::~TNUserLoginViewController() {
  // Stops a countdown that is still scheduled when the screen goes away; the timer's closure holds
  // only a weak reference, so it would also stop itself on its next tick.
  if (_timer) _timer->invalidate();
}

KeyBoardTopBar::TextFieldList TNUserLoginViewController::textFields() const {
  // This order is the form bar's previous/next order, with the two sign-in fields before the six
  // registration fields.
  return {userNameField, passField, emailField, verCode, userField, passwordField, confirmField, alixPayField};
}

void TNUserLoginViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::black());
  const gfx::Color bar = TNCommon::colorWithHexValue(0x323337, 1.0f);
  if (navBgImg) navBgImg->setBackgroundColor(bar);
  if (regisBgImg) regisBgImg->setBackgroundColor(bar);
  placeTitle();
  // Requires the controller to be owned by a shared_ptr; the fields get a weak reference, so they
  // do not keep the screen alive.
  auto self = std::static_pointer_cast<TNUserLoginViewController>(shared_from_this());
  for (const auto& field : textFields()) {
    if (field) field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
  }
  registerKeyBord();
}

// The left stack keeps its bar hidden: the title goes into the screen's own top bar, made by
// the same title helper as every bar's (the navigation item keeps one for a bar that shows).
void TNUserLoginViewController::placeTitle() {
  // The navigation item gets the title too. A second, throwaway item is used only to have the
  // helper build an identical title label, which is then moved into navBgImg.
  NavigationItemAddition::setTitle(navigationItem(), std::string(kTitle));
  ui::NavigationItem ownBar;
  NavigationItemAddition::setTitle(ownBar, std::string(kTitle));
  titleLabel = std::dynamic_pointer_cast<ui::Label>(ownBar.titleView());
  // Without the background view, or when the helper's title view is not a Label, the screen shows
  // no title of its own.
  if (!navBgImg || !titleLabel) return;
  navBgImg->addSubview(titleLabel);
  ViewAddition::setCenterX(*titleLabel, ViewAddition::width(*navBgImg) / 2);
  // The label's centre sits 42 points down, the middle of a 44-point strip that starts 20 points
  // from the top; the flexible side margins keep it centred when the bar's width changes.
  ViewAddition::setCenterY(*titleLabel, 20 + 44.0f / 2);
  titleLabel->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
}

void TNUserLoginViewController::registerKeyBord() {
  keyBoard_ = KeyBoardTopBar::initWithArray(textFields());
  keyBoard_->setAllowShowPreAndNext(true);
  auto self = std::static_pointer_cast<TNUserLoginViewController>(shared_from_this());
  keyBoard_->setDelegate(std::weak_ptr<keyBoardTopBarDelegate>(self));
}

void TNUserLoginViewController::viewWillAppear(bool animated) {
  TNRootViewController::viewWillAppear(animated);
  // A countdown interrupted by an earlier disappearance (the drawer closed) goes on.
  if (_timer) _timer->setFireDate(base::RunLoop::main().now() + _timer->interval());
}

void TNUserLoginViewController::viewWillDisappear(bool animated) {
  TNRootViewController::viewWillDisappear(animated);
  if (_timer) _timer->setFireDate(base::Timer::kDistantFuture);   // paused until the screen shows again
  for (const auto& field : textFields()) {
    if (field) field->resignFirstResponder();
  }
}

// Also counts the stretch between will-appear and did-appear, so an answer that arrives while the
// screen is coming back still starts the countdown.
bool TNUserLoginViewController::onScreen() const { return isAppearing() || isVisible(); }

// --- Verification code and its countdown ---

void TNUserLoginViewController::getVerCode(ui::Button*) {
  const std::string mobile = textOf(emailField);
  // Only the length is checked: any 11 characters pass, digits or not.
  if (mobile.empty() || characterCount(mobile) != kMobileLength) {
    showNotice("请输入正确手机号码!");
    return;
  }
  TNRequestManager::sharedRequest()->requestVerCodeWithParameter(
      {{"mobile", mobile}},
      weakly<TNUserLoginViewController>([](TNUserLoginViewController& self, const base::Value&) {
        self.showNotice("获取验证码成功!");
        // An answer that arrives after the screen has left starts no countdown.
        if (self.onScreen()) self.startCountdown();
      }),
      noticeWhileAlive());
}

void TNUserLoginViewController::startCountdown() {
  // A second successful code request restarts the count at 60 instead of running two timers on the
  // same counter.
  if (_timer) _timer->invalidate();   // one countdown at a time
  secondSixTen_ = kCountdownSeconds;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The repeating timer holds the screen weakly; once the screen is gone, the next tick
  // invalidates the timer.
  _timer = base::Timer::scheduled(1.0, true, [weak](base::Timer& timer) {
    auto self = std::static_pointer_cast<TNUserLoginViewController>(weak.lock());
    if (!self) return timer.invalidate();
    self->timerAction();
  });
  // Starting now shows "59" at once. With 60 seconds, the 59th tick shows "1" and the 60th reaches
  // 0 and ends the countdown.
  _timer->setFireDate(base::RunLoop::main().now());   // the first tick at once
}

void TNUserLoginViewController::timerAction() {
  if (!getVerCodeBtn) return;
  getVerCodeBtn->setEnabled(false);
  getVerCodeBtn->setBackgroundImage(gfx::Image::named(kCountingBackground));
  // The counter is lowered before it is shown, so 60 itself never appears. On the tick that
  // reaches 0, the "0" is replaced by the retry title within the same call.
  --secondSixTen_;
  getVerCodeBtn->setTitle(fmt::format("{}", secondSixTen_));
  getVerCodeBtn->setTitleColor(gfx::Color::white());
  if (secondSixTen_ > 0) return;
  getVerCodeBtn->setEnabled(true);
  // Resetting the pointer stops viewWillAppear from resuming a finished countdown; the counter
  // goes back to 60 for the next code request.
  if (_timer) _timer->invalidate();   // the countdown is over: nothing to resume
  _timer.reset();
  secondSixTen_ = kCountdownSeconds;
  getVerCodeBtn->setTitleEdgeInsets({5, 5, 3, 5});
  getVerCodeBtn->setTitle(std::string("重新获取"));
  getVerCodeBtn->titleLabel().setLineBreakMode(gfx::LineBreak::WordWrap);
}

// --- Sign-in and registration ---

std::optional<std::string> TNUserLoginViewController::loginProblem() const {
  // Sign-in only checks that both fields are filled in.
  return firstEmpty({{userNameField, "请输入手机号或者用户名!"}, {passField, "请输入密码!"}});
}

std::optional<std::string> TNUserLoginViewController::registerProblem() const {
  // Emptiness comes first, then the password match, then the Alipay field: a form with mismatched
  // passwords and no Alipay account gets the mismatch notice.
  if (auto problem = firstEmpty({{emailField, "请输入手机号或者用户名!"},
                                 {verCode, "请输入验证码!"},
                                 {userField, "用户名称不能为空!"},
                                 {passwordField, "请输入密码"},
                                 {confirmField, "请输入密码"}})) {
    return problem;
  }
  // An exact byte comparison, so trailing spaces count as a difference.
  if (textOf(passwordField) != textOf(confirmField)) return "两次输入密码不一致,请重新输入!";
  return firstEmpty({{alixPayField, "支付宝账号不能为空!"}});
}

void TNUserLoginViewController::loginButtonClicked(ui::Button*) {
  // Both calls return void, so the notice ends the handler and nothing is sent.
  if (auto problem = loginProblem()) return showNotice(*problem);
  requestAccount(false);
}

void TNUserLoginViewController::registerButtonClicked(ui::Button*) {
  if (auto problem = registerProblem()) return showNotice(*problem);
  requestAccount(true);
}

void TNUserLoginViewController::requestAccount(bool registration) {
  TNRequestManager::Parameters form;
  std::string name, password;
  if (registration) {
    form = {{"mobile", textOf(emailField)},         {"username", textOf(userField)},
            {"password", textOf(passwordField)},    {"surepassword", textOf(confirmField)},
            {"code", textOf(verCode)},              {"alipayname", textOf(alixPayField)}};
    name = textOf(emailField);   // later sign-ins use the mobile number
    password = textOf(passwordField);
  } else {
    // The sign-in name goes under "useremail" whether the reader typed a mobile number or a user
    // name.
    form = {{"useremail", textOf(userNameField)}, {"password", textOf(passField)}};
    name = textOf(userNameField);
    password = textOf(passField);
  }

  // The account is filled and saved by the catalogue before this runs; the credentials go
  // with it even when the reader has left the screen meanwhile.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The copy of loginBlock_ is taken when the request is sent, so a block set later is not the one
  // that runs. The block and the stored credentials do not depend on the screen still existing.
  auto success = [weak, name, password, block = loginBlock_](const std::shared_ptr<UserAccount>& account) {
    auto self = std::static_pointer_cast<TNUserLoginViewController>(weak.lock());
    // A null account or one without a session stores nothing and runs no block; the notice needs
    // the screen to still be alive.
    if (!account || !account->isLogin()) {
      if (self) self->showNotice(kNoSessionMessage);
      return;
    }
    UserAccount::rememberCredentials(name, password);
    if (block) block();
    if (!self) return;
    // Pops only while this screen is on top, so a screen pushed above it meanwhile is not the one
    // removed.
    if (auto nav = self->navigationController(); nav && nav->topViewController() == self) nav->popViewController(true);
  };
  auto failure = noticeWhileAlive();
  auto manager = TNRequestManager::sharedRequest();
  if (registration) {
    manager->requestRegisterWithParamer(form, std::move(success), std::move(failure));
  } else {
    manager->requestLoginWithParamer(form, std::move(success), std::move(failure));
  }
}

void TNUserLoginViewController::cancel(ui::Button*) {
  if (auto nav = navigationController()) nav->popViewController(true);
}

// --- Keyboard and scrolling ---

std::optional<float> TNUserLoginViewController::offsetForField(const ui::TextField* field) const {
  // Registration fields lie further down the form, so each asks for a larger offset; editing
  // confirmField scrolls to y 195.
  const std::pair<const ui::TextField*, float> offsets[] = {{emailField.get(), 105}, {verCode.get(), 115},
                                                            {userField.get(), 135},  {passwordField.get(), 165},
                                                            {confirmField.get(), 195}, {alixPayField.get(), 255}};
  for (const auto& [registrationField, offset] : offsets) {
    // The field check keeps a null argument from matching a table entry whose outlet is
    // unconnected and therefore also null.
    if (field && field == registrationField) return offset;
  }
  return std::nullopt;
}

// Only the eight fields of the form bar have this screen as their delegate.
void TNUserLoginViewController::textFieldDidBeginEditing(ui::TextField& textField) {
  // The form bar takes a shared_ptr, so the field must be owned by one for shared_from_this to
  // work.
  if (keyBoard_) keyBoard_->ShowBar(std::static_pointer_cast<ui::TextField>(textField.shared_from_this()));
  if (auto y = offsetForField(&textField); y && _scrollView) _scrollView->setContentOffset({0, *y}, true);
}

bool TNUserLoginViewController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  // Scrolls back to the top because the keyboard that made room for the edited field is gone.
  if (_scrollView) _scrollView->setContentOffset({0, 0}, true);
  return true;
}

void TNUserLoginViewController::keyBoardTopBarConfirmClicked(const std::shared_ptr<ui::TextField>&) {
  if (_scrollView) _scrollView->setContentOffset({0, 0}, true);
}
