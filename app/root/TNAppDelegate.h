#pragma once
// The application delegate: the system's global access point to the window (and, as the shell
// grows, to its long-lived screens). Other parts reach it through shareApplication().
//
// Kept small on purpose: the launch sequence and the remaining properties are added here by
// the application shell (override the ui::ApplicationDelegate hooks, add members).
#include <memory>

#include "ui/Application.h"
#include "ui/Window.h"

class TNAppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<TNAppDelegate> {
public:
  // The running application's delegate (ui::Application::shared().delegate()) as a
  // TNAppDelegate; null before one is installed or when the delegate is of another class.
  static std::shared_ptr<TNAppDelegate> shareApplication();

  const std::shared_ptr<ui::Window>& window() const { return window_; }
  void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

private:
  std::shared_ptr<ui::Window> window_;
};
