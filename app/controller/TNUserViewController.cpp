#include "controller/TNUserViewController.h"

#include "common/TNCommon.h"

TNUserViewController::TNUserViewController() = default;

void TNUserViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  view()->setBackgroundColor(TNCommon::colorWithHexValue(0x1B1C20, 1.0f));
}
