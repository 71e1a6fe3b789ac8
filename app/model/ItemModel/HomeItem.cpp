/*
 * Fills the home feed answer. "ad_data" builds DmItem objects and "news_data" builds NewsItem
 * objects, each element filled from the same kind of source as the answer.
 */
#include "model/ItemModel/HomeItem.h"

#include "base/JsonSource.h"
#include "model/ItemModel/ItemList.h"

template <class Source>
void HomeItem::fill(const Source& dict) {
  // The two keys are handled on their own: a missing one leaves its list as it was and does not
  // stop the other.
  if (auto ads = base::json::member(dict, "ad_data")) {
    dmArray_ = ItemList::build<DmItem>(*ads, [](DmItem& item, const Source& element) { item.setDmItem(element); });
  }
  if (auto news = base::json::member(dict, "news_data")) {
    newsArray_ = ItemList::build<NewsItem>(*news, [](NewsItem& item, const Source& element) { item.setNewItem(element); });
  }
}

void HomeItem::setHomeItemDictionary(const base::Value& dict) { fill(dict); }
void HomeItem::setHomeItemDictionary(const simdjson::dom::element& dict) { fill(dict); }
