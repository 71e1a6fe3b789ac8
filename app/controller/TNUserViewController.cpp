#include "controller/TNUserViewController.h"

#include "common/TNCommon.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

TNUserViewController::TNUserViewController() = default;

void TNUserViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  view()->setBackgroundColor(TNCommon::colorWithHexValue(0x1B1C20, 1.0f));
  // A header so the drawer reads as the user centre; its content comes with the screen's own work.
  view()->addSubview(TNCommon::addImageView({20, 24, 95, 18}, "TALUNO_LOGO.png"));
  auto caption = TNCommon::addLabel({20, 52, 160, 20}, std::string("个人中心"), TNCommon::colorWithHexValue(0x6D6D6F, 1.0f),
                                    gfx::Font::systemFont(14));
  view()->addSubview(caption);
  view()->addSubview(TNCommon::addBackView({20, 84, 160, 1}, TNCommon::colorWithHexValue(0x323337, 1.0f)));
}
