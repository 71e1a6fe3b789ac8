#pragma once
// The home feed answer ("homeportal.php"): the carousel's advertised items and one page of news.
// A list is absent when its key was absent from the answer; readers take absent as empty.
#include <memory>
#include <optional>
#include <vector>

#include "base/Value.h"
#include "model/ItemModel/BaseItem.h"
#include "model/ItemModel/DmItem.h"
#include "model/ItemModel/NewsItem.h"

namespace base {
class JsonDocument;
}

class HomeItem : public BaseItem {
public:
  using DmList = std::optional<std::vector<std::shared_ptr<DmItem>>>;
  using NewsList = std::optional<std::vector<std::shared_ptr<NewsItem>>>;

  // "ad_data" -> dmArray, "news_data" -> newsArray; a present key always gives a list, empty
  // unless its value is an array.
  void setHomeItemDictionary(const base::Value& dict);
  // The same from a kept document's root (the answer as the request core reads it); the
  // records' texts point into the document, which the lists keep alive.
  void setHomeItemDocument(const std::shared_ptr<const base::JsonDocument>& answer);

  const DmList& dmArray() const { return dmArray_; }
  void setDmArray(DmList value) { dmArray_ = std::move(value); }
  const NewsList& newsArray() const { return newsArray_; }
  void setNewsArray(NewsList value) { newsArray_ = std::move(value); }

private:
  template <class Source, class Keep>
  void fillLists(const Source& dict, const Keep& keep);

  DmList dmArray_;
  NewsList newsArray_;
};
