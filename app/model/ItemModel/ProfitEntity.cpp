#include "model/ItemModel/ProfitEntity.h"

#include "model/ItemModel/JsonText.h"

void ProfitEntity::setProfitItem(const base::Value& dict) {
  JsonText::fill(dict, "time", time_);
  JsonText::fill(dict, "money", money_);
  JsonText::fill(dict, "status", status_);
  JsonText::fill(dict, "title", title_);
}
