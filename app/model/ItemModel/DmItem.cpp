/*
 * Fills an advertised item from a JSON object through a key-to-member table shared by the Value
 * and simdjson overloads.
 */
#include "model/ItemModel/DmItem.h"

#include "model/ItemModel/JsonText.h"

template <class Source>
void DmItem::fill(const Source& dict) {
  static constexpr JsonText::Field<DmItem> kFields[] = {
      {"id", &DmItem::dm_id_},
      {"title", &DmItem::title_},
      {"img", &DmItem::img_},
      {"newsid", &DmItem::newsid_},
  };
  JsonText::fill(*this, kFields, dict);
}

void DmItem::setDmItem(const base::Value& dict) { fill(dict); }
void DmItem::setDmItem(const simdjson::dom::element& dict) { fill(dict); }
