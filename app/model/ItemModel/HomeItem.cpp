#include "model/ItemModel/HomeItem.h"

#include "model/ItemModel/ItemList.h"

void HomeItem::setHomeItemDictionary(const base::Value& dict) {
  if (const base::Value* ads = dict.find("ad_data")) dmArray_ = ItemList::build(*ads, &DmItem::setDmItem);
  if (const base::Value* news = dict.find("news_data")) newsArray_ = ItemList::build(*news, &NewsItem::setNewItem);
}
