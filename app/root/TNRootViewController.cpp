/*
 * Implements the base screen. Loading paints the view black, and each alert is built and shown
 * when asked for. Notices go to the toast kit, and rotation is allowed whatever the base class
 * answers.
 */
#include "root/TNRootViewController.h"

#include "kit/Toast.h"
#include "ui/Screen.h"

TNRootViewController::TNRootViewController(std::string interfaceName) : ui::ViewController(std::move(interfaceName)) {}

void TNRootViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::black());
}

// The message-only alert passes an empty weak delegate, so a press of its button is reported to no
// one.
void TNRootViewController::showAlert(const std::string& message) { showAlert(std::weak_ptr<ui::AlertViewDelegate>(), message); }

void TNRootViewController::showAlert(std::weak_ptr<ui::AlertViewDelegate> delegate, const std::string& message) {
  auto alert = std::make_shared<ui::AlertView>("提示", message, std::move(delegate), std::string("确定"));
  alert->show();
}

void TNRootViewController::showNotice(const std::string& message) { kit::Toast::show(message); }

std::function<void(const std::string&)> TNRootViewController::noticeWhileAlive() {
  // Built on weakly, so a request that finishes after the screen is gone shows nothing and does
  // not keep the screen alive.
  return weakly<TNRootViewController>(
      [](TNRootViewController& self, const std::string& message) { self.showNotice(message); });
}

float TNRootViewController::contentHeight() { return ui::Screen::main().isTall() ? 548.0f : 460.0f; }

bool TNRootViewController::shouldAutorotate() {
  (void)ui::ViewController::shouldAutorotate();  // asked, and overruled: screens may rotate
  return true;
}
