#pragma once
// One news item of the home feed answer ("news_data" element).
#include <span>

#include "base/Value.h"
#include "model/ItemModel/ItemText.h"
#include "model/ItemModel/TextFields.h"

namespace simdjson::dom {
class element;
}

class NewsItem {
public:
  using Text = ItemText;

  // Copies "id", "style", "time", "title", "img", "browsetimes" and "type" when present. The record keeps `dict`'s
  // answer alive; its texts are shared with it.
  void setNewItem(const base::Value& dict);
  // The same, for a holder that keeps `dict`'s answer alive for as long as the record lives
  // (`owner`, which copies of the texts count on); from a Value or a kept document's element.
  void fillUnowned(const base::Value& dict, const TextOwner& owner);
  void fillUnowned(const simdjson::dom::element& dict, const TextOwner& owner);

  const Text& news_id() const { return news_id_; }
  void setNews_id(Text value) { news_id_ = std::move(value); }
  const Text& style() const { return style_; }
  void setStyle(Text value) { style_ = std::move(value); }
  const Text& time() const { return time_; }
  void setTime(Text value) { time_ = std::move(value); }
  const Text& title() const { return title_; }
  void setTitle(Text value) { title_ = std::move(value); }
  const Text& img() const { return img_; }
  void setImg(Text value) { img_ = std::move(value); }
  const Text& browsetimes() const { return browsetimes_; }
  void setBrowsetimes(Text value) { browsetimes_ = std::move(value); }
  const Text& type() const { return type_; }
  void setType(Text value) { type_ = std::move(value); }

private:
  static std::span<const TextField<NewsItem>> textFields();

  TextOwner::Ref source_;   // the answer the fields were last filled from
  Text news_id_;
  Text style_;
  Text time_;
  Text title_;
  Text img_;
  Text browsetimes_;
  Text type_;
};
