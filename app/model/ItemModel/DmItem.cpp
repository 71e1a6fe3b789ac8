#include "model/ItemModel/DmItem.h"

std::span<const TextField<DmItem>> DmItem::textFields() {
  static constexpr TextField<DmItem> kFields[] = {
      {"id", &DmItem::dm_id_},
      {"title", &DmItem::title_},
      {"img", &DmItem::img_},
      {"newsid", &DmItem::newsid_},
  };
  return kFields;
}

void DmItem::setDmItem(const base::Value& dict) {
  if (!source_.isNull()) ownTextFields(*this, textFields());   // before the earlier answer is let go
  source_ = dict;
  fillUnowned(dict);
}

void DmItem::fillUnowned(const base::Value& dict) {
  fillTextFields(*this, textFields(), dict);
}
