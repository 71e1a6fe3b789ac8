#include "model/ItemModel/HomeItem.h"

#include "model/ItemModel/ItemList.h"

void HomeItem::setHomeItemDictionary(const base::Value& dict) {
  if (const base::Value* ads = dict.find("ad_data")) dmArray_ = ItemList::buildShared(*ads, &DmItem::fillUnowned);
  if (const base::Value* news = dict.find("news_data")) newsArray_ = ItemList::buildShared(*news, &NewsItem::fillUnowned);
}
