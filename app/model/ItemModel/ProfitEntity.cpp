/*
 * Fills one income entry through the shared JsonText table walk, for a Value or a kept document's
 * element alike.
 */
#include "model/ItemModel/ProfitEntity.h"

#include "model/ItemModel/JsonText.h"

template <class Source>
void ProfitEntity::fill(const Source& dict) {
  // Each key fills the member of its own name; a null, array or object leaves that member as it
  // was.
  static constexpr JsonText::Field<ProfitEntity> kFields[] = {
      {"time", &ProfitEntity::time_},
      {"money", &ProfitEntity::money_},
      {"status", &ProfitEntity::status_},
      {"title", &ProfitEntity::title_},
  };
  JsonText::fill(*this, kFields, dict);
}

void ProfitEntity::setProfitItem(const base::Value& dict) { fill(dict); }
void ProfitEntity::setProfitItem(const simdjson::dom::element& dict) { fill(dict); }
