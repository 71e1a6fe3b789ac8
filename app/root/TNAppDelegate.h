#pragma once
// The application delegate: builds the window and the root layout when launching finishes,
// and is the system's global access point to the window, the three long-lived screens and
// the share-view customiser. Other parts reach it through shareApplication().
#include <memory>

#include "ui/Application.h"
#include "ui/Window.h"

class AGViewDelegate;
class TNMainViewController;
class TNProfitViewController;
class TNUserViewController;

class TNAppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<TNAppDelegate> {
public:
  static constexpr float kLeftSize = 120;

  // The running application's delegate (ui::Application::shared().delegate()) as a
  // TNAppDelegate; null before one is installed or when the delegate is of another class.
  static std::shared_ptr<TNAppDelegate> shareApplication();

  // The launch sequence: window, kits, the three screens in the drawer container, the
  // automatic sign-in, then the window shown.
  bool didFinishLaunchingWithOptions(ui::Application& application, const base::Value& options) override;
  std::vector<gfx::Font> fontsToPrepare() override { return firstScreenFonts(); }
  // The fonts the feed draws as it first shows.
  static std::vector<gfx::Font> firstScreenFonts();
  void applicationWillResignActive(ui::Application&) override {}
  void applicationDidEnterBackground(ui::Application&) override {}
  void applicationWillEnterForeground(ui::Application&) override {}
  void applicationDidBecomeActive(ui::Application&) override {}
  void applicationWillTerminate(ui::Application&) override {}

  // Signs in again with the login name and password kept in the user defaults; silent when
  // they are missing or the sign-in fails, stores them again when it succeeds.
  virtual void checkAutoLogin();

  const std::shared_ptr<ui::Window>& window() const { return window_; }
  void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }
  const std::shared_ptr<AGViewDelegate>& viewDelegate() const { return viewDelegate_; }
  const std::shared_ptr<TNMainViewController>& mainViewController() const { return mainViewController_; }
  const std::shared_ptr<TNUserViewController>& userViewController() const { return userViewController_; }
  const std::shared_ptr<TNProfitViewController>& profitViewController() const { return profitViewController_; }

private:
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<AGViewDelegate> viewDelegate_;
  std::shared_ptr<TNMainViewController> mainViewController_;
  std::shared_ptr<TNUserViewController> userViewController_;
  std::shared_ptr<TNProfitViewController> profitViewController_;
};
