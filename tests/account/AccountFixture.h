#pragma once
// The whole app, headless on the manual clock against the in-process local service, with the
// ways into the account screens: the left drawer, the user centre, the sign-in screen it
// pushes, and the files the account ends up in, read back by an independent property-list
// reader (libplist, not the platform's own codec).

#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "controller/TNUserLoginViewController.h"
#include "controller/TNUserViewController.h"
#include "kit/DrawerController.h"
#include "ui/Control.h"
#include "ui/NavigationController.h"

class AccountFixture : public AppHarness {
protected:
  // Launches the app on a screen of that height and settles.
  void start(host::Options::Screen screen = host::Options::Screen::Tall);

  std::shared_ptr<kit::DrawerController> drawer() const;
  std::shared_ptr<ui::NavigationController> leftStack() const;
  std::shared_ptr<ui::NavigationController> centreStack() const;
  std::shared_ptr<TNUserViewController> userCentre() const { return app->userViewController(); }

  void openLeftDrawer();
  // Taps the header's sign-in button in the open left drawer and waits for the push.
  std::shared_ptr<TNUserLoginViewController> openLogin();
  // Signs in as the demo user through the sign-in screen.
  void signInAsDemo();

  // Advances the manual clock (timers and animations run).
  void wait(double seconds);
  // A finger lifted inside the control.
  static void tap(const std::shared_ptr<ui::Control>& control);
  // The toasts on screen; wait out the ones shown so far.
  static std::vector<std::string> toasts();
  void letToastsGo() { wait(3); }

  // A property-list file as libplist reads it (null when it cannot be read).
  static base::Value readPlist(const std::string& path);
  static base::Value accountFile();
  static base::Value defaultsFile();
};
