#include "model/ItemModel/HomeItem.h"

#include "base/JsonDocument.h"
#include "base/JsonSource.h"
#include "model/ItemModel/ItemList.h"

// The lists' blocks keep `keep` (what holds the answer's texts) alive.
template <class Source, class Keep>
void HomeItem::fillLists(const Source& dict, const Keep& keep) {
  if (auto ads = base::json::member(dict, "ad_data")) dmArray_ = ItemList::buildShared<DmItem>(*ads, keep);
  if (auto news = base::json::member(dict, "news_data")) newsArray_ = ItemList::buildShared<NewsItem>(*news, keep);
}

void HomeItem::setHomeItemDictionary(const base::Value& dict) { fillLists(dict, dict); }

void HomeItem::setHomeItemDocument(const std::shared_ptr<const base::JsonDocument>& answer) {
  if (answer) fillLists(answer->root(), answer);
}
