#include "model/ItemModel/DmItem.h"

#include "base/JsonSource.h"
#include "model/ItemModel/TextFieldFill.h"

std::span<const TextField<DmItem>> DmItem::textFields() {
  static constexpr TextField<DmItem> kFields[] = {
      {"id", &DmItem::dm_id_},
      {"title", &DmItem::title_},
      {"img", &DmItem::img_},
      {"newsid", &DmItem::newsid_},
  };
  return kFields;
}

void DmItem::setDmItem(const base::Value& dict) { refillTextFields(*this, textFields(), source_, dict); }

void DmItem::fillUnowned(const base::Value& dict, const TextOwner& owner) {
  fillTextFields(*this, textFields(), dict, owner);
}

void DmItem::fillUnowned(const simdjson::dom::element& dict, const TextOwner& owner) {
  fillTextFields(*this, textFields(), dict, owner);
}
