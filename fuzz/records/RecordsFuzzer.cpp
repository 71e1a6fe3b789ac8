// Feeds bytes as a service answer to the records: the home feed, the earnings list and the
// comment list, each from a Value and from a kept document, which must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/Json.h"
#include "base/JsonDocument.h"
#include "model/ItemModel/CommentListItem.h"
#include "model/ItemModel/HomeItem.h"
#include "model/ItemModel/ProfitListItem.h"

namespace {

// The texts of a feed, in order, to compare the two ways of filling it.
std::string feedTexts(const HomeItem& item) {
  std::string out;
  auto add = [&](const std::optional<std::string>& text) {
    out += text ? *text : std::string("(null)");
    out += '\x1f';
  };
  if (item.dmArray()) {
    for (const auto& ad : *item.dmArray()) add(ad->dm_id()), add(ad->title()), add(ad->img()), add(ad->newsid());
  }
  out += '\x1e';
  if (item.newsArray()) {
    for (const auto& news : *item.newsArray()) {
      add(news->news_id()), add(news->title()), add(news->img()), add(news->time()), add(news->browsetimes());
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  base::JsonResult json = base::parseJson(text);
  std::string error;
  std::shared_ptr<const base::JsonDocument> document = base::JsonDocument::parse(text, &error);
  if (json.ok() != (document != nullptr)) std::abort();   // both readers accept the same texts
  if (!json.ok()) return 0;
  if (!(document->toValue() == json.value)) std::abort();

  HomeItem fromValue;
  fromValue.setHomeItemDictionary(json.value);
  HomeItem fromDocument;
  fromDocument.setHomeItemDictionary(document->root());
  if (feedTexts(fromValue) != feedTexts(fromDocument)) std::abort();

  ProfitListItem profit;
  profit.setProfitEntity(json.value);
  ProfitListItem profitFromDocument;
  profitFromDocument.setProfitEntity(document->root());
  if (profit.allmoney() != profitFromDocument.allmoney() ||
      profit.profitArray()->size() != profitFromDocument.profitArray()->size()) {
    std::abort();
  }
  CommentListItem comments;
  comments.setCommentListItemDictionary(json.value);
  CommentListItem commentsFromDocument;
  commentsFromDocument.setCommentListItemDictionary(document->root());
  if (comments.commentArray().has_value() != commentsFromDocument.commentArray().has_value()) std::abort();
  return 0;
}
