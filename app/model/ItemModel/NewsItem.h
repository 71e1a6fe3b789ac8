#pragma once
// One news item of the home feed answer ("news_data" element).
#include <optional>
#include <string>

#include "base/Value.h"

namespace simdjson::dom {
class element;
}

class NewsItem {
public:
  using Text = std::optional<std::string>;

  // Copies "id", "style", "time", "title", "img", "browsetimes" and "type" when present
  // (model/ItemModel/JsonText.h), from a Value or a kept document's element; other fields keep
  // what they held.
  void setNewItem(const base::Value& dict);
  void setNewItem(const simdjson::dom::element& dict);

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
  template <class Source>
  void fill(const Source& dict);

  Text news_id_;
  Text style_;
  Text time_;
  Text title_;
  Text img_;
  Text browsetimes_;
  Text type_;
};
