/*
 * Picks the navigation-bar picture from three facts: tablet or phone, a 568-point screen or not,
 * and landscape or not. It sets that picture on the screen's navigation bar before the screen
 * shows and again when it turns. The device idiom and the screen height are read again at each
 * call, while the name choice itself is a pure static function.
 */
#include "common/AGViewDelegate.h"

#include "gfx/Image.h"
#include "ui/Device.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {
// Compared for exact equality with the main screen's height, so only a screen exactly this tall
// picks the -568h landscape picture.
constexpr float kTallScreenHeight = 568;

bool isPad() { return ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
bool isTallScreen() { return ui::Screen::main().bounds().height() == kTallScreenHeight; }
}  // namespace

std::string AGViewDelegate::navigationBarImageName(bool pad, bool tallScreen, ui::InterfaceOrientation orientation) {
  // Tablets ignore the screen height, and a phone in portrait gets one picture whatever its
  // height; only a phone in landscape uses tallScreen, e.g. (false, true, landscape) gives the
  // -568h name.
  bool landscape = ui::isLandscape(orientation);
  if (pad) return landscape ? "iPadLandscapeNavigationBarBG.png" : "iPadNavigationBarBG.png";
  if (!landscape) return "iPhoneNavigationBarBG.png";
  return tallScreen ? "iPhoneLandscapeNavigationBarBG-568h.png" : "iPhoneLandscapeNavigationBarBG.png";
}

void AGViewDelegate::setNavigationBarImage(ui::ViewController& viewController, ui::InterfaceOrientation orientation) {
  auto navigation = viewController.navigationController();
  // A screen outside a navigation stack has no bar, so nothing is set.
  if (!navigation) return;
  navigation->navigationBar().setBackgroundImage(
      gfx::Image::named(navigationBarImageName(isPad(), isTallScreen(), orientation)));
}

void AGViewDelegate::willDisplay(ui::ViewController& viewController, kit::ShareType) {
  if (isPad()) {
    auto label = std::make_shared<ui::Label>();
    label->setBackgroundColor(std::nullopt);
    label->setTextColor(gfx::Color::white());
    label->setShadowColor(gfx::Color::gray());
    label->setFont(gfx::Font::systemFont(kTitleFontSize));
    viewController.navigationItem().setTitleView(label);
    label->setText(viewController.title());
    // Sized only after the text is set, so the frame fits the title; the bar is then marked for
    // layout so it places the label at its new size.
    label->sizeToFit();
    if (auto navigation = viewController.navigationController()) navigation->navigationBar().setNeedsLayout();
  }
  // Uses the screen's present orientation; willRotate instead passes the orientation being turned
  // to.
  setNavigationBarImage(viewController, viewController.interfaceOrientation());
}

void AGViewDelegate::willRotate(ui::ViewController& viewController, ui::InterfaceOrientation toInterfaceOrientation,
                                kit::ShareType) {
  setNavigationBarImage(viewController, toInterfaceOrientation);
}
