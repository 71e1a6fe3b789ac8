// Sign-in and registration: the checks in order with their texts, the code request and its
// countdown on the manual clock, what the service receives and what lands in the user
// defaults and Account.plist, the form bar over the eight fields, the offsets on both screen
// heights, and answers that go wrong.

#include <fmt/format.h>

#include "AccountFixture.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNBaseRequestManager.h"
#include "ui/Label.h"

namespace {

using localservice::FormFields;
using localservice::ScriptedAnswer;
using Screen = host::Options::Screen;

class LoginScreen : public AccountFixture {
protected:
  // Requests made while opening are cleared, so the counts below see only this test's taps.
  void openScreen(Screen screen = Screen::Tall) {
    start(screen);
    login = openLogin();
    ASSERT_TRUE(login);
    service->clearRequests();
  }
  void fillRegistration(const std::vector<std::string>& texts) {
    const std::shared_ptr<ui::TextField> fields[] = {login->emailField,    login->verCode,      login->userField,
                                                     login->passwordField, login->confirmField, login->alixPayField};
    // Texts fill the fields in the order above; fields past texts.size() keep whatever they held.
    for (size_t i = 0; i < texts.size(); ++i) fields[i]->setText(texts[i]);
  }
  // Empty when no normal-state title is set.
  std::string codeTitle() const { return login->getVerCodeBtn->titleForState(ui::ControlState::Normal).value_or(""); }
  bool signedIn() const { return UserAccount::instance()->isLogin(); }
  bool onTop() const { return leftStack()->topViewController() == login; }

  std::shared_ptr<TNUserLoginViewController> login;
};

TEST_F(LoginScreen, SignInChecksComeInOrderOneToastEachAndSendNothing) {
  openScreen();
  struct Case {
    std::string name, password, toast;
  };
  const Case cases[] = {
      {"", "", "请输入手机号或者用户名!"},
      {"", "123456", "请输入手机号或者用户名!"},
      {"demo", "", "请输入密码!"},
  };
  // Each case waits out its toast, so the next case sees only its own.
  for (const Case& c : cases) {
    login->userNameField->setText(c.name);
    login->passField->setText(c.password);
    tap(login->loginButton);
    idle();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << "name '" << c.name << "' password '" << c.password << "'";
    letToastsGo();
  }
  EXPECT_EQ(service->totalRequestCount(), 0u);
  EXPECT_TRUE(onTop());
}

TEST_F(LoginScreen, RegistrationChecksComeInOrderOneToastEachAndSendNothing) {
  openScreen();
  struct Case {
    std::vector<std::string> fields;   // mobile, code, user, password, again, Alipay
    std::string toast;
  };
  // Each case fills the earlier fields validly, so only the check named by its toast fails.
  const Case cases[] = {
      {{"", "", "", "", "", ""}, "请输入手机号或者用户名!"},
      {{"138", "", "u", "p", "p", "a"}, "请输入验证码!"},   // any mobile number passes here
      {{"138", "1", "", "p", "p", "a"}, "用户名称不能为空!"},
      {{"138", "1", "u", "", "p", "a"}, "请输入密码"},
      {{"138", "1", "u", "p", "", ""}, "请输入密码"},   // not the mismatch
      {{"138", "1", "u", "p", "P", ""}, "两次输入密码不一致,请重新输入!"},   // before the Alipay check
      {{"138", "1", "u", "p", "p", ""}, "支付宝账号不能为空!"},
  };
  for (const Case& c : cases) {
    fillRegistration(c.fields);
    tap(login->registerButton);
    idle();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << "expected " << c.toast;
    letToastsGo();
  }
  EXPECT_EQ(service->totalRequestCount(), 0u);
}

// Length is counted in characters: "abc😀<&=>xyz" is 11 characters but 14 UTF-8 bytes, and it is
// sent, while 10 and 12 digits are refused.
TEST_F(LoginScreen, TheCodeIsAskedOnlyForElevenCharactersWhateverTheyAre) {
  openScreen();
  struct Case {
    std::string mobile;
    bool sent;
  };
  const Case cases[] = {
      {"", false}, {"1380013800", false}, {"138001380001", false}, {"abc😀<&=>xyz", true},
  };
  for (const Case& c : cases) {
    login->emailField->setText(c.mobile);
    tap(login->getVerCodeBtn);
    idle();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.sent ? "获取验证码成功!" : "请输入正确手机号码!"}) << c.mobile;
    EXPECT_EQ(service->requestCount("getcode.php"), c.sent ? 1u : 0u) << c.mobile;
    letToastsGo();
  }
  // The form carries the text exactly as typed, symbols and emoji included.
  EXPECT_EQ(service->lastRequestTo("getcode.php")->form, (FormFields{{"mobile", "abc😀<&=>xyz"}}));
}

TEST_F(LoginScreen, CountdownRunsOnTheMainLoopAndStopsWhenTheScreenLeaves) {
  openScreen();
  EXPECT_EQ(login->secondSixTen(), 60);
  login->emailField->setText("13912345678");
  tap(login->getVerCodeBtn);
  idle();

  struct Step {
    double wait;   // seconds from the previous step
    const char* title;
    bool enabled;
  };
  // Elapsed times are 0, 1, 58, 59 and 64 seconds. The title shows 60 minus the elapsed whole
  // seconds plus one, and at 59 s the button is restored and stays so.
  const Step steps[] = {{0, "59", false}, {1, "58", false}, {57, "1", false}, {1, "重新获取", true}, {5, "重新获取", true}};
  double elapsed = 0;
  for (const Step& s : steps) {
    wait(s.wait);
    elapsed += s.wait;
    EXPECT_EQ(codeTitle(), s.title) << "at " << elapsed << " s";
    EXPECT_EQ(login->getVerCodeBtn->isEnabled(), s.enabled) << "at " << elapsed << " s";
  }
  // The counter is back at 60, ready for the next request.
  EXPECT_EQ(login->secondSixTen(), 60);
  EXPECT_EQ(login->getVerCodeBtn->backgroundImageForState(ui::ControlState::Normal), gfx::Image::named("getCode_Select.png"));
  EXPECT_EQ(login->getVerCodeBtn->titleColorForState(ui::ControlState::Normal), gfx::Color::white());
  EXPECT_EQ(login->getVerCodeBtn->titleEdgeInsets(), (gfx::EdgeInsets{5, 5, 3, 5}));

  // A second request starts again from 59; leaving the screen stops the ticks where they are.
  tap(login->getVerCodeBtn);
  idle();
  EXPECT_EQ(codeTitle(), "59");
  wait(2);
  EXPECT_EQ(codeTitle(), "57");
  // The cancel tap pops the screen; the second on the clock lets the pop finish.
  tap(login->cancelButton);
  wait(1);
  EXPECT_FALSE(onTop());
  auto timer = login->timer();
  ASSERT_TRUE(timer);
  wait(10);
  EXPECT_EQ(codeTitle(), "57");
  EXPECT_EQ(login->secondSixTen(), 57);
  // A stopped countdown either invalidates the timer or leaves it with a fire date no earlier than
  // the distant future.
  EXPECT_TRUE(!timer->isValid() || timer->fireDate() >= base::Timer::kDistantFuture);

  // Once the screen is gone its timer is gone with it.
  login.reset();
  EXPECT_FALSE(timer->isValid());
}

// Closing the drawer hides the screen without leaving its stack: the countdown pauses and goes
// on when the drawer opens again, instead of leaving the button disabled for good.
TEST_F(LoginScreen, CountdownPausesWhileTheDrawerIsClosed) {
  openScreen();
  login->emailField->setText("13912345678");
  tap(login->getVerCodeBtn);
  idle();
  wait(10);
  // Ten seconds after the request the title is 60 - 10 - 1 = 49.
  EXPECT_EQ(codeTitle(), "49");
  drawer()->closeDrawerAnimated(false);
  wait(20);
  EXPECT_EQ(codeTitle(), "49");
  openLeftDrawer();
  wait(1);
  // Twenty closed seconds are not counted; one more open second gives 48, and 48 after that finish
  // the countdown.
  EXPECT_EQ(codeTitle(), "48");
  wait(48);
  EXPECT_EQ(codeTitle(), "重新获取");
  EXPECT_TRUE(login->getVerCodeBtn->isEnabled());
}

TEST_F(LoginScreen, NoCountdownAfterAFailedRequestOrAnAnswerThatComesAfterLeaving) {
  openScreen();
  login->emailField->setText("13912345678");
  // The answer is queued for the next getcode.php request and reports status 0 with an error
  // message.
  service->enqueue("getcode.php", ScriptedAnswer::json(R"({"status": 0, "errorMsg": "发送过于频繁"})"));
  tap(login->getVerCodeBtn);
  idle();
  wait(3);
  EXPECT_EQ(service->requestCount("getcode.php"), 1u);
  EXPECT_EQ(codeTitle(), "获取验证码");
  EXPECT_TRUE(login->getVerCodeBtn->isEnabled());
  EXPECT_EQ(login->timer(), nullptr);

  ScriptedAnswer late = ScriptedAnswer::json(R"({"status": 1})");
  late.delayMs = 300;
  service->enqueue("getcode.php", late);
  // Cancel is tapped before idling, so the 300 ms answer arrives after the screen has left.
  tap(login->getVerCodeBtn);
  tap(login->cancelButton);
  idle();
  wait(5);
  // The request still reached the service; the answer simply started no timer.
  EXPECT_EQ(service->requestCount("getcode.php"), 2u);
  EXPECT_EQ(login->timer(), nullptr);
  EXPECT_EQ(codeTitle(), "获取验证码");
}

TEST_F(LoginScreen, SignInSendsTheTwoFieldsStoresTheCredentialsAndRebuildsTheUserCentre) {
  openScreen();
  auto title = login->titleLabel;
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), TNUserLoginViewController::kTitle);
  EXPECT_EQ(title->font(), gfx::Font::boldSystemFont(20));
  EXPECT_EQ(title->textColor(), gfx::Color::white());
  EXPECT_EQ(title->superviewPtr(), login->navBgImg.get());

  login->userNameField->setText(localservice::LocalService::kDemoMobile);   // the mobile number works as a name
  login->passField->setText(localservice::LocalService::kDemoPassword);
  tap(login->loginButton);
  idle();
  wait(1);

  auto request = service->lastRequestTo("userlogin.php");
  ASSERT_TRUE(request);
  // The mobile number typed as the name is sent under "useremail".
  EXPECT_EQ(request->form, (FormFields{{"useremail", "13800138000"}, {"password", "123456"}}));
  const base::Value defaults = defaultsFile();
  EXPECT_EQ(defaults["useremail"].asString(), "13800138000");
  EXPECT_EQ(defaults["password"].asString(), "123456");
  const base::Value account = accountFile();
  EXPECT_FALSE(account["session_id"].asString().empty());
  EXPECT_EQ(account["user_name"].asString(), "demo");
  EXPECT_EQ(account["mobile"].asString(), "13800138000");
  EXPECT_TRUE(account["model"].asBool());
  // The password goes to the user defaults only; Account.plist has no password key, so it reads as
  // null.
  EXPECT_TRUE(account["password"].isNull());

  EXPECT_FALSE(onTop());
  // The screen is popped, leaving only the stack's root, and the user centre shows the signed-in
  // name.
  EXPECT_EQ(leftStack()->viewControllers().size(), 1u);
  EXPECT_EQ(userCentre()->loginStyle(), 0);
  ASSERT_TRUE(userCentre()->nickName);
  EXPECT_EQ(userCentre()->nickName->text(), "demo");
}

TEST_F(LoginScreen, RegistrationSendsTheSixFieldsIntactAndSignsInWithTheMobileNumber) {
  openScreen();
  const std::string mobile = "13912345678";
  const std::string name = "读者<b>&amp;</b>=😀";
  const std::string password = "p&ss=w0rd 中?#%";
  login->emailField->setText(mobile);
  tap(login->getVerCodeBtn);
  idle();
  // The local service hands back the code it issued for this mobile, so the registration can carry
  // a valid one.
  auto code = service->sentCode(mobile);
  ASSERT_TRUE(code);
  fillRegistration({mobile, *code, name, password, password, "pay@example.com&x=1"});
  tap(login->registerButton);
  idle();
  wait(1);

  auto request = service->lastRequestTo("userregister.php");
  ASSERT_TRUE(request);
  // Every field reaches the service unaltered, including markup, entities, '&', '=', '#', '%',
  // spaces, Chinese and emoji.
  EXPECT_EQ(request->form, (FormFields{{"mobile", mobile},
                                       {"username", name},
                                       {"password", password},
                                       {"surepassword", password},
                                       {"code", *code},
                                       {"alipayname", "pay@example.com&x=1"}}));
  const base::Value defaults = defaultsFile();
  EXPECT_EQ(defaults["useremail"].asString(), mobile);
  EXPECT_EQ(defaults["password"].asString(), password);
  const base::Value account = accountFile();
  EXPECT_EQ(account["user_name"].asString(), name);
  EXPECT_EQ(account["mobile"].asString(), mobile);
  EXPECT_FALSE(account["session_id"].asString().empty());
  EXPECT_FALSE(onTop());
  EXPECT_EQ(userCentre()->loginStyle(), 0);
}

TEST_F(LoginScreen, BrokenSignInAnswersLeaveANoticeAndStoreNothing) {
  openScreen();
  // The default time-out is saved here and restored at the end, so later tests keep it.
  const double timeout = TNBaseRequestManager::requestTimeout();
  struct Case {
    const char* what;
    std::optional<ScriptedAnswer> answer;
    std::string name;
    std::string toast;
  };
  ScriptedAnswer cut = ScriptedAnswer::json(R"({"status": 1, "sign": "abc", "username": "demo"})");
  // The JSON answer is cut off after its first 12 units, so it cannot be parsed.
  cut.cutOffAfter = 12;
  ScriptedAnswer slow = ScriptedAnswer::json(R"({"status": 1, "sign": "abc", "username": "demo"})");
  slow.delayMs = 1500;
  const Case cases[] = {
      {"cut off", cut, "demo", "网络错误!"},
      {"after the time-out", slow, "demo", "网络错误!"},
      {"without sign", ScriptedAnswer::json(R"({"status": 1, "username": "demo"})"), "demo", "网络出错了"},
      {"10,000 characters", std::nullopt, std::string(10000, 'x'), "网络错误!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.answer) service->enqueue("userlogin.php", *c.answer);
    // Delayed answers get a 0.3 s time-out, shorter than the 1.5 s delay, so the request times
    // out; other cases keep the saved time-out.
    TNBaseRequestManager::setRequestTimeout(c.answer && c.answer->delayMs ? 0.3 : timeout);
    login->userNameField->setText(c.name);
    login->passField->setText("123456");
    tap(login->loginButton);
    idle();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_FALSE(signedIn());
    // Nothing is stored: no user name in the defaults and no session in Account.plist.
    EXPECT_TRUE(defaultsFile()["useremail"].isNull());
    EXPECT_TRUE(accountFile()["session_id"].isNull());
    EXPECT_TRUE(onTop());
    // The failed sign-in leaves the typed name in place.
    EXPECT_EQ(login->userNameField->text(), c.name);
    letToastsGo();
  }
  TNBaseRequestManager::setRequestTimeout(timeout);
}

// The form bar walks the eight fields; each registration field, once its offset is reached,
// sits between the top bar and the form bar above the 216-point keyboard.
class LoginOffsets : public LoginScreen, public ::testing::WithParamInterface<Screen> {};

TEST_P(LoginOffsets, FormBarWalksTheFieldsAndEachRegistrationFieldClearsTheKeyboard) {
  openScreen(GetParam());
  // 568 points on the tall screen and 480 on the short one.
  const float height = GetParam() == Screen::Tall ? 568 : 480;
  struct Field {
    const char* outlet;
    float offset;
    bool secure;
  };
  // Sign-in fields keep offset 0; registration offsets grow down the form, up to 255 for the
  // Alipay field.
  const Field fields[] = {{"userNameField", 0, false}, {"passField", 0, true},          {"emailField", 105, false},
                          {"verCode", 115, false},     {"userField", 135, false},       {"passwordField", 165, true},
                          {"confirmField", 195, true}, {"alixPayField", 255, false}};
  auto bar = login->keyBoard();
  ASSERT_TRUE(bar);
  const auto list = login->textFields();
  // The bar lists exactly the screen's text fields, in the same order as the table.
  ASSERT_EQ(bar->TextFields(), list);
  login->userNameField->becomeFirstResponder();
  for (size_t i = 0; i < std::size(fields); ++i) {
    SCOPED_TRACE(fields[i].outlet);
    // The first field is focused directly and each later one through the next item; half a second
    // lets the scroll settle.
    if (i > 0) bar->nextButtonItem()->trigger();
    wait(0.5);
    const base::Value state = dump();
    EXPECT_EQ(state["firstResponder"].asString(), fields[i].outlet);
    EXPECT_EQ(list[i]->inputAccessoryView(), bar->view());
    EXPECT_EQ(list[i]->isSecureTextEntry(), fields[i].secure);
    EXPECT_EQ(bar->prevButtonItem()->isEnabled(), i > 0);
    EXPECT_EQ(bar->nextButtonItem()->isEnabled(), i < std::size(fields) - 1);
    EXPECT_EQ(login->_scrollView->contentOffset(), (gfx::Point{0, fields[i].offset}));
    const base::Value* node =
        findNode(state["view"], [&](const base::Value& n) { return n["outlet"].asString() == fields[i].outlet; });
    ASSERT_TRUE(node);
    // The frame's entries 1 and 3 are read as top and height.
    const float top = static_cast<float>((*node)["frame"][1].asDouble());
    const float bottom = top + static_cast<float>((*node)["frame"][3].asDouble());
    EXPECT_GE(top, 64) << "under the top bar";
    // The bottom limit is 568 - 216 - 44 = 308 on the tall screen and 220 on the short one.
    EXPECT_LE(bottom, height - 216 - 44) << "under the form bar";
  }
  // Next on the last field keeps it focused.
  bar->nextButtonItem()->trigger();   // the last field: nowhere to go
  EXPECT_EQ(dump()["firstResponder"].asString(), "alixPayField");

  // A sign-in field leaves the offset as it is; the return key and "完成" bring it back to 0.
  bar->prevButtonItem()->trigger();
  login->passField->becomeFirstResponder();
  wait(0.5);
  // Going back to confirmField sets offset 195; focusing passField directly keeps it there.
  EXPECT_EQ(login->_scrollView->contentOffset(), (gfx::Point{0, 195}));
  login->passField->returnKeyPressed();
  wait(0.5);
  // The return key ends editing and scrolls back to the top.
  EXPECT_EQ(login->_scrollView->contentOffset(), (gfx::Point{0, 0}));
  EXPECT_TRUE(dump()["firstResponder"].isNull());
  login->verCode->becomeFirstResponder();
  wait(0.5);
  bar->hiddenButtonItem()->trigger();
  wait(0.5);
  EXPECT_EQ(login->_scrollView->contentOffset(), (gfx::Point{0, 0}));
  // "完成" also resets the offset and lowers the keyboard.
  EXPECT_FALSE(dump()["keyboard"]["shown"].asBool());
}

// The name generator gives the instances "Tall" and "Short" suffixes.
INSTANTIATE_TEST_SUITE_P(BothScreens, LoginOffsets, ::testing::Values(Screen::Tall, Screen::Short),
                         [](const auto& info) { return info.param == Screen::Tall ? "Tall" : "Short"; });

}  // namespace
