/*
 * A process-wide singleton that holds the delegate, the key window (weakly), the status bar state
 * and the URL handler. launch() drives the delegate's startup callbacks in order.
 */
#include "ui/Application.h"

#include "base/NotificationCenter.h"
#include "gfx/Text.h"

namespace ui {

Application& Application::shared() {
  static Application app;
  return app;
}

bool Application::launch(const base::Value& options) {
  if (!delegate_) return false;
  // Fonts load in the background while the delegate builds its screens and asks the network.
  auto d = delegate_;
  gfx::prepareText(d->fontsToPrepare());
  bool ok = d->didFinishLaunchingWithOptions(*this, options);
  d->applicationDidBecomeActive(*this);
  return ok;
}

bool Application::openURL(const std::string& url) {
  if (!openURL_ || url.empty()) return false;
  // The handler is copied so it can replace itself while it runs.
  auto handler = openURL_;
  return handler(url);
}

// Only checks that a handler is installed and the address is non-empty; it does not ask the
// handler.
bool Application::canOpenURL(const std::string& url) const { return openURL_ && !url.empty(); }

void Application::simulateMemoryWarning() {
  base::NotificationCenter::defaultCenter().post(kApplicationDidReceiveMemoryWarningNotification);
}

void Application::resetForTesting() {
  delegate_.reset();
  keyWindow_.reset();
  openURL_ = nullptr;
  statusBarStyle_ = StatusBarStyle::Default;
  statusBarHidden_ = false;
  statusBarOrientation_ = InterfaceOrientation::Portrait;
}

}  // namespace ui
