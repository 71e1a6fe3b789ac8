#pragma once
// The share-view customiser handed to the sharing kit when a share sheet is shown. Created at
// launch and kept by the application delegate. It dresses the kit's screens in the app's
// navigation-bar pictures: before a screen shows (on a tablet also with a 22-point white title
// label) and again, for the new orientation, when it turns.

#include <string>

#include "kit/ShareViewDelegate.h"

class AGViewDelegate : public kit::ShareViewDelegate {
public:
  AGViewDelegate() = default;

  void willDisplay(ui::ViewController& viewController, kit::ShareType shareType) override;
  void willRotate(ui::ViewController& viewController, ui::InterfaceOrientation toInterfaceOrientation,
                  kit::ShareType shareType) override;

  // The bar picture for the device (tablet, or phone with a 568-point screen or not) and the
  // orientation.
  static std::string navigationBarImageName(bool pad, bool tallScreen, ui::InterfaceOrientation orientation);
  static constexpr float kTitleFontSize = 22;

private:
  static void setNavigationBarImage(ui::ViewController& viewController, ui::InterfaceOrientation orientation);
};
