/*
 * The about page comes from its interface file. viewDidLoad sets the title, shows the bar and adds
 * a back button whose handler calls back(). back() restores the drawer's left size. It then pops
 * the drawer's centre navigation stack, or this page's own navigation controller when no drawer
 * holds it.
 */
#include "controller/TNAboutViewController.h"

#include "extendUI/BarButtonItemAddition.h"
#include "extendUI/NavigationItemAddition.h"
#include "kit/DrawerController.h"
#include "root/TNAppDelegate.h"
#include "ui/NavigationController.h"

TNAboutViewController::TNAboutViewController() : TNRootViewController(kInterfaceName) {}

void TNAboutViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  NavigationItemAddition::setTitle(navigationItem(), std::string(kTitle));
  if (auto nav = navigationController()) nav->setNavigationBarHidden(false);
  navigationItem().setLeftBarButtonItem(BarButtonItemAddition::backBarButtonItemWithTitle(
      "", weakly<TNAboutViewController>([](TNAboutViewController& self) { self.back(); }),
      ui::ControlEvent::TouchUpInside));
}

void TNAboutViewController::back() {
  auto drawer = kit::DrawerController::of(*this);
  if (drawer) drawer->setLeftSize(TNAppDelegate::kLeftSize);
  std::shared_ptr<ui::NavigationController> centre =
      drawer ? std::dynamic_pointer_cast<ui::NavigationController>(drawer->centreViewController()) : navigationController();
  if (centre) centre->popViewController(true);
}
