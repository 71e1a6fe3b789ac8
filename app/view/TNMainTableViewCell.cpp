/*
 * Fills a feed row from a news item. The kind, view count and time labels are set, and the title
 * label is sized to the title height T. The picture is placed ten points below the title and
 * loaded from the item's address, with a placeholder image. Callers that already measured T pass
 * it in; the one-argument form measures it here.
 */
#include "view/TNMainTableViewCell.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "common/TNCommon.h"
#include "core/OnlineImageView/OnlineImageView.h"
#include "ui/InterfaceLoader.h"

TNMainTableViewCell::TNMainTableViewCell() {
  outlets().add("itemTitle", itemTitle);
  outlets().add("itemDate", itemDate);
  outlets().add("browsettimes", browsettimes);
  outlets().add("itemStyle", itemStyle);
  outlets().add("img", img);
}

void TNMainTableViewCell::registerInterfaceClass() {
  static const bool registered = [] {
    ui::InterfaceLoader::registerClass("TNMainTableViewCell", [] { return std::make_shared<TNMainTableViewCell>(); });
    return true;
  }();
  (void)registered;
}

void TNMainTableViewCell::awakeFromNib() {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const gfx::Color grey = TNCommon::colorWithHexValue(0x6D6D6F, 1.0f);
  // Only the three small labels are greyed, so the title keeps the colour the interface file gives
  // it.
  for (const auto& label : {itemStyle, itemDate, browsettimes}) {
    if (label) label->setTextColor(grey);
  }
}

std::string TNMainTableViewCell::kindText(const std::optional<std::string>& type) {
  switch (TNCommon::intValue(type)) {
    case 0: return "普通新闻";
    case 1: return "三毛新闻";
    default: return "三元新闻";
  }
}

gfx::Font TNMainTableViewCell::titleFont() { return gfx::Font::boldSystemFont(17); }

float TNMainTableViewCell::titleHeight(const std::optional<std::string>& title) {
  return TNCommon::getLabelHeight(title, kTitleWidth, titleFont());
}

void TNMainTableViewCell::setMainCellItem(const NewsItem& item) { setMainCellItem(item, titleHeight(item.title())); }

void TNMainTableViewCell::setMainCellItem(const NewsItem& item, float t) {
  base::log("{}", item.type().value_or("(null)"));
  if (itemStyle) itemStyle->setText(kindText(item.type()));
  // An item without a view count still shows the prefix, with nothing after it.
  if (browsettimes) browsettimes->setText(fmt::format("浏览 : {}", item.browsetimes().value_or("")));
  if (itemDate) itemDate->setText(item.time().value_or(""));

  if (itemTitle) {
    itemTitle->setFrame({15, 37, kTitleWidth, t});
    itemTitle->setText(item.title().value_or(""));
  }
  if (img) {
    // The picture's top follows the title. For example, T = 42 puts the picture at 37 + 42 + 10 =
    // 89 and its bottom at 254.
    img->setFrame({15, 37 + t + 10, 293, 165});
    setOnlineImage(img, item.img().value_or(""), gfx::Image::named(kPlaceholder));
  }
}
