#include "model/ItemModel/ProfitListItem.h"

#include "model/ItemModel/ItemList.h"
#include "model/ItemModel/JsonText.h"

void ProfitListItem::setProfitEntity(const base::Value& dict) {
  JsonText::fill(dict, "allmoney", allmoney_);
  JsonText::fill(dict, "paidmoney", paidmoney_);
  JsonText::fill(dict, "nopaymoney", nopaymoney_);
  profitArray_ = ItemList::build(dict["income_data"], &ProfitEntity::setProfitItem);
}
