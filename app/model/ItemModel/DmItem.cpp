#include "model/ItemModel/DmItem.h"

#include "model/ItemModel/JsonText.h"

void DmItem::setDmItem(const base::Value& dict) {
  JsonText::fill(dict, "id", dm_id_);
  JsonText::fill(dict, "title", title_);
  JsonText::fill(dict, "img", img_);
  JsonText::fill(dict, "newsid", newsid_);
}
