#include "model/ItemModel/NewsItem.h"

// Each member of the element is looked at once; repeated keys were merged by the parser.
NewsItem::Text* NewsItem::field(std::string_view key) {
  if (key == "id") return &news_id_;
  if (key == "style") return &style_;
  if (key == "time") return &time_;
  if (key == "title") return &title_;
  if (key == "img") return &img_;
  if (key == "browsetimes") return &browsetimes_;
  if (key == "type") return &type_;
  return nullptr;
}

// Fields shared with an earlier source take their own count before that source is let go.
void NewsItem::ownFields() {
  news_id_ = Text(news_id_);
  style_ = Text(style_);
  time_ = Text(time_);
  title_ = Text(title_);
  img_ = Text(img_);
  browsetimes_ = Text(browsetimes_);
  type_ = Text(type_);
}

void NewsItem::setNewItem(const base::Value& dict) {
  if (!source_.isNull()) ownFields();
  source_ = dict;
  fillUnowned(dict);
}

void NewsItem::fillUnowned(const base::Value& dict) {
  for (const auto& [key, value] : dict.asDict()) {
    if (Text* text = field(key)) text->fillUnowned(value);
  }
}
