#pragma once
// Sign-in and registration on one screen, both forms in a vertical scroll view: the sign-in
// form (name or mobile number, password) above the registration form (mobile number with the
// button that asks for the SMS code, code, user name, password twice, Alipay account name).
// One keyboard form bar steps through all eight fields; the scroll view moves so that the
// edited registration field stays above the keyboard.
//
// The user centre makes a new one for each use, sets loginBlock and pushes it on its own
// stack. A successful sign-in or registration stores the credentials in the user defaults,
// calls loginBlock and pops the screen; every failure is a toast and leaves the form as typed.
//
// The code button counts down on a one-second timer on the main run loop after a successful
// code request ("59" at once, down to "1", then "重新获取" and enabled again); leaving the
// screen stops the timer, and an answer that arrives once the screen has left starts none.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Timer.h"
#include "core/KeyBoardTopBar/KeyBoardTopBar.h"
#include "root/TNRootViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"

class TNUserLoginViewController : public TNRootViewController,
                                  public ui::TextFieldDelegate,
                                  public keyBoardTopBarDelegate {
public:
  static constexpr const char* kInterfaceName = "TNUserLoginViewController";
  static constexpr const char* kTitle = "登录 / 注册";
  static constexpr int32_t kCountdownSeconds = 60;
  static constexpr size_t kMobileLength = 11;

  TNUserLoginViewController();   // initWithNibName:bundle: with the interface file above
  ~TNUserLoginViewController() override;

  const std::function<void()>& loginBlock() const { return loginBlock_; }
  void setLoginBlock(std::function<void()> block) { loginBlock_ = std::move(block); }

  // Button actions.
  void getVerCode(ui::Button* sender = nullptr);
  void loginButtonClicked(ui::Button* sender = nullptr);
  void registerButtonClicked(ui::Button* sender = nullptr);
  void cancel(ui::Button* sender = nullptr);

  // One countdown tick.
  void timerAction();
  // Builds the form bar over the eight fields.
  void registerKeyBord();

  // The content offset each field asks for while it is edited (sign-in fields: none).
  std::optional<float> offsetForField(const ui::TextField* field) const;
  // The eight fields in the form bar's order.
  KeyBoardTopBar::TextFieldList textFields() const;

  void textFieldDidBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;
  void keyBoardTopBarConfirmClicked(const std::shared_ptr<ui::TextField>& textField) override;

  int32_t secondSixTen() const { return secondSixTen_; }
  const std::shared_ptr<base::Timer>& timer() const { return _timer; }
  const std::shared_ptr<KeyBoardTopBar>& keyBoard() const { return keyBoard_; }

  // Outlets of the interface file.
  std::shared_ptr<ui::ScrollView> _scrollView;
  std::shared_ptr<ui::View> navBgImg;
  std::shared_ptr<ui::View> regisBgImg;
  std::shared_ptr<ui::TextField> userNameField;
  std::shared_ptr<ui::TextField> passField;
  std::shared_ptr<ui::TextField> emailField;
  std::shared_ptr<ui::TextField> verCode;
  std::shared_ptr<ui::TextField> userField;
  std::shared_ptr<ui::TextField> passwordField;
  std::shared_ptr<ui::TextField> confirmField;
  std::shared_ptr<ui::TextField> alixPayField;
  std::shared_ptr<ui::Button> getVerCodeBtn;
  std::shared_ptr<ui::Button> loginButton;
  std::shared_ptr<ui::Button> registerButton;
  std::shared_ptr<ui::Button> cancelButton;
  // The title in the screen's own top bar.
  std::shared_ptr<ui::Label> titleLabel;

protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

private:
  // The first failing check's message for each form, or nothing when the form may be sent.
  std::optional<std::string> loginProblem() const;
  std::optional<std::string> registerProblem() const;
  // Sign-in and registration end alike: the credentials stored, loginBlock, the screen popped.
  void requestAccount(bool registration);
  void startCountdown();
  void placeTitle();
  // Between will-appear and will-disappear.
  bool onScreen() const;

  // Set while a countdown runs (paused while the screen is away), cleared when it is over.
  std::shared_ptr<base::Timer> _timer;
  int32_t secondSixTen_ = kCountdownSeconds;
  std::shared_ptr<KeyBoardTopBar> keyBoard_;
  std::function<void()> loginBlock_;
};
