/*
 * Fills or blanks an earnings row. The two helpers skip any outlet the interface file left
 * unconnected, so the outlets that are connected still get their values. A filled row shows
 * exactly one of its two status images, and a cleared row shows neither.
 */
#include "view/TNProfitTableViewCell.h"

#include "common/TNCommon.h"
#include "ui/InterfaceLoader.h"

namespace {

void setLabel(const std::shared_ptr<ui::Label>& label, const std::string& text) {
  if (label) label->setText(text);
}

void setShown(const std::shared_ptr<ui::ImageView>& view, bool shown) {
  if (view) view->setHidden(!shown);
}

}  // namespace

TNProfitTableViewCell::TNProfitTableViewCell() {
  outlets().add("timeLabel", timeLabel);
  outlets().add("contextLabel", contextLabel);
  outlets().add("amountLabel", amountLabel);
  outlets().add("markImg", markImg);
  outlets().add("clockImg", clockImg);
}

void TNProfitTableViewCell::registerInterfaceClass() {
  static const bool registered = [] {
    ui::InterfaceLoader::registerClass("TNProfitTableViewCell", [] { return std::make_shared<TNProfitTableViewCell>(); });
    return true;
  }();
  (void)registered;
}

void TNProfitTableViewCell::awakeFromNib() { setBackgroundColor(TNCommon::colorWithHexValue(0x1B1C20, 1.0f)); }

void TNProfitTableViewCell::setProfitEntityCell(const ProfitEntity& entity) {
  setLabel(timeLabel, entity.time().value_or(""));
  setLabel(contextLabel, entity.title().value_or(""));
  setLabel(amountLabel, entity.money().value_or(""));
  // This is an exact text match: any status other than the paid text counts as unpaid and shows
  // the clock.
  const bool paid = entity.status() == std::string(kPaidStatus);
  setShown(markImg, paid);
  setShown(clockImg, !paid);
}

void TNProfitTableViewCell::clearProfitEntityCell() {
  for (const auto& label : {timeLabel, contextLabel, amountLabel}) setLabel(label, "");
  // Both images are hidden, so the page-request row shows no status at all.
  setShown(markImg, false);
  setShown(clockImg, false);
}
