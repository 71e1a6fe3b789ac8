#include "root/TNDetailViewController.h"

#include "common/TNCommon.h"
#include "ui/NavigationController.h"

TNDetailViewController::TNDetailViewController() = default;

void TNDetailViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdge::None);
  view()->setBackgroundColor(TNCommon::colorWithHexValue(0x1B1C20, 1.0f));
  std::optional<std::string> title = isDmBool_ && dmItem_ ? dmItem_->title() : item_ ? item_->title() : std::nullopt;
  const float height = TNCommon::getLabelHeight(title, 290, gfx::Font::boldSystemFont(20));
  titleLabel_ = TNCommon::addLabel({15, 20, 290, height}, title, gfx::Color::white(), gfx::Font::boldSystemFont(20));
  titleLabel_->setLineBreakMode(gfx::LineBreak::CharWrap);
  view()->addSubview(titleLabel_);
}
