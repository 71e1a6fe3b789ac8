#include "model/ItemModel/NewsItem.h"

#include "model/ItemModel/JsonText.h"

void NewsItem::setNewItem(const base::Value& dict) {
  JsonText::fill(dict, "id", news_id_);
  JsonText::fill(dict, "style", style_);
  JsonText::fill(dict, "time", time_);
  JsonText::fill(dict, "title", title_);
  JsonText::fill(dict, "img", img_);
  JsonText::fill(dict, "browsetimes", browsetimes_);
  JsonText::fill(dict, "type", type_);
}
