/*
 * Fills the earnings answer: the three totals through JsonText, then the income entries, each
 * built as its own ProfitEntity by ItemList::build.
 */
#include "model/ItemModel/ProfitListItem.h"

#include "model/ItemModel/ItemList.h"
#include "model/ItemModel/JsonText.h"

template <class Source>
void ProfitListItem::fill(const Source& dict) {
  static constexpr JsonText::Field<ProfitListItem> kFields[] = {
      {"allmoney", &ProfitListItem::allmoney_},
      {"paidmoney", &ProfitListItem::paidmoney_},
      {"nopaymoney", &ProfitListItem::nopaymoney_},
  };
  JsonText::fill(*this, kFields, dict);
  auto fillEntry = [](ProfitEntity& entry, const Source& element) { entry.setProfitItem(element); };
  // Every fill replaces the earlier list; a missing key gives an empty list through emplace, so
  // profitArray_ is never absent afterwards.
  if (auto entries = base::json::member(dict, "income_data")) {
    profitArray_ = ItemList::build<ProfitEntity>(*entries, fillEntry);
  } else {
    profitArray_.emplace();
  }
}

void ProfitListItem::setProfitEntity(const base::Value& dict) { fill(dict); }
void ProfitListItem::setProfitEntity(const simdjson::dom::element& dict) { fill(dict); }
