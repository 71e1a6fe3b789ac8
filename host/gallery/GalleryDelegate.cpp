/*
 * Launches the gallery app. It builds a window over the main screen and sets a drawer container as
 * its root. The centre is a navigation stack holding GalleryScreen, the left is a bar-less
 * navigation stack holding the menu, and the right is a plain info screen. It also registers the
 * pushable screens by class name so a script's `show` can create them.
 */
#include "GalleryDelegate.h"

#include "GalleryInfoScreen.h"
#include "GalleryListScreen.h"
#include "GalleryMenuScreen.h"
#include "GalleryScreen.h"
#include "GalleryWebScreen.h"
#include "host/ScreenRegistry.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace host::gallery {

bool GalleryDelegate::didFinishLaunchingWithOptions(ui::Application& app, const base::Value&) {
  window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window_->setBackgroundColor(gfx::Color::black());
  auto centre = std::make_shared<ui::NavigationController>(std::make_shared<GalleryScreen>());
  auto left = std::make_shared<ui::NavigationController>(std::make_shared<GalleryMenuScreen>());
  // The menu draws its own "Menu" title, so its stack's bar is hidden.
  left->setNavigationBarHidden(true);
  // The right side is a bare controller, so a dump lists it as a single name rather than a stack.
  drawer_ = std::make_shared<kit::DrawerController>(centre, left, std::make_shared<GalleryInfoScreen>());
  drawer_->setLeftSize(120);
  app.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  auto& screens = ScreenRegistry::shared();
  // The registered name matches the className each screen reports, so a `show` name and a dump
  // entry agree.
  screens.add("GalleryListScreen", [] { return std::make_shared<GalleryListScreen>(); });
  screens.add("GalleryInfoScreen", [] { return std::make_shared<GalleryInfoScreen>(); });
  screens.add("GalleryWebScreen", [] { return std::make_shared<GalleryWebScreen>(); });
  // The root is set before makeKeyAndVisible so the window appears with the drawer already in
  // place.
  window_->setRootViewController(drawer_);
  window_->makeKeyAndVisible();
  return true;
}

}  // namespace host::gallery
