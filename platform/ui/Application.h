#pragma once
// The application object: its delegate (the app's entry object), the key window, the status
// bar style, and openURL, which the host serves through a handler ("tel:" etc.).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "gfx/Font.h"
#include "ui/InterfaceOrientation.h"

namespace ui {

class Application;
class Window;

// The app implements this; the host calls launch() once.
class ApplicationDelegate {
public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunchingWithOptions(Application&, const base::Value& options) { return true; }
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  // Fonts the first screen shows: launch starts loading them on a helper thread (gfx::prepareText).
  virtual std::vector<gfx::Font> fontsToPrepare() { return {}; }
};

enum class StatusBarStyle { Default = 0, LightContent = 1 };

inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarning";

class Application {
public:
  static Application& shared();

  void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
  // Runs the delegate's didFinishLaunching, then didBecomeActive.
  bool launch(const base::Value& options = {});

  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  void setKeyWindow(const std::shared_ptr<Window>& w) { keyWindow_ = w; }

  StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(StatusBarStyle s) { statusBarStyle_ = s; }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool h) { statusBarHidden_ = h; }
  // The interface's orientation; the key window changes it when its screens follow the device.
  InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
  void setStatusBarOrientation(InterfaceOrientation o) { statusBarOrientation_ = o; }

  // Hands the address to the host's handler; false when none is installed or it refuses.
  bool openURL(const std::string& url);
  bool canOpenURL(const std::string& url) const;
  void setOpenURLHandler(std::function<bool(const std::string&)> handler) { openURL_ = std::move(handler); }
  // Posts kApplicationDidReceiveMemoryWarningNotification (controllers listen).
  void simulateMemoryWarning();

  // Forgets delegate, key window and handler (tests).
  void resetForTesting();

private:
  Application() = default;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::weak_ptr<Window> keyWindow_;
  StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
  bool statusBarHidden_ = false;
  InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::Portrait;
  std::function<bool(const std::string&)> openURL_;
};

}  // namespace ui
