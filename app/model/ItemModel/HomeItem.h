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

class HomeItem : public BaseItem {
public:
  using DmList = std::optional<std::vector<std::shared_ptr<DmItem>>>;
  using NewsList = std::optional<std::vector<std::shared_ptr<NewsItem>>>;

  // "ad_data" -> dmArray, "news_data" -> newsArray; a present key always gives a list, empty
  // unless its value is an array. From a Value or a kept document's root (as the request core
  // reads the answer); the records copy their texts.
  void setHomeItemDictionary(const base::Value& dict);
  void setHomeItemDictionary(const simdjson::dom::element& dict);

  const DmList& dmArray() const { return dmArray_; }
  void setDmArray(DmList value) { dmArray_ = std::move(value); }
  const NewsList& newsArray() const { return newsArray_; }
  void setNewsArray(NewsList value) { newsArray_ = std::move(value); }

private:
  template <class Source>
  void fill(const Source& dict);

  DmList dmArray_;
  NewsList newsArray_;
};
