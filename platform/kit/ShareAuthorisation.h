#pragma once

// The sharing kit's authorisation screen: in a navigation stack shown over the window, a bar
// titled "授权" with "取消" on the left and "授权" on the right, and a line naming the target.
// The options' delegates hear the display call before it shows and the rotation call when it
// turns. "授权" records the target (AuthorisedTargets) and answers true; "取消" answers false.
// Either way the screen leaves the window before the answer runs.

#include <functional>
#include <memory>

#include "kit/ShareViewDelegate.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace ui {
class Window;
}

namespace kit {

class ShareAuthorisation : public ui::ViewController {
public:
  static constexpr const char* kTitle = "授权";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kAuthoriseTitle = "授权";

  using Answer = std::function<void(bool granted)>;
  ShareAuthorisation(ShareType type, AuthOptions options, Answer answer);
  std::string className() const override { return "ShareAuthorisation"; }

  // Puts the screen in a navigation stack, makes the display call and shows it over `window`.
  static std::shared_ptr<ShareAuthorisation> present(ui::Window& window, ShareType type, AuthOptions options,
                                                     Answer answer);
  // As a tap on "授权" (true) or "取消" (false); answers once.
  void respond(bool granted);

  ShareType type() const { return type_; }
  bool shouldAutorotate() override { return true; }
  unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMask::All; }
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;

protected:
  void viewDidLoad() override;

private:
  template <typename Call>
  void tellDelegates(Call call);

  ShareType type_;
  AuthOptions options_;
  Answer answer_;
  std::weak_ptr<ui::Window> window_;
  std::weak_ptr<ui::ViewController> stack_;   // the window holds it while shown
  std::shared_ptr<ui::Label> message_;
};

}  // namespace kit
