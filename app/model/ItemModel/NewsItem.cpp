#include "model/ItemModel/NewsItem.h"

#include <cstring>

// Each member of the element is looked at once; repeated keys were merged by the parser. The
// length picks the candidates, so each comparison is of a known size.
NewsItem::Text* NewsItem::field(std::string_view key) {
  switch (key.size()) {
    case 2:
      if (std::memcmp(key.data(), "id", 2) == 0) return &news_id_;
      return nullptr;
    case 3:
      if (std::memcmp(key.data(), "img", 3) == 0) return &img_;
      return nullptr;
    case 4:
      if (std::memcmp(key.data(), "time", 4) == 0) return &time_;
      if (std::memcmp(key.data(), "type", 4) == 0) return &type_;
      return nullptr;
    case 5:
      if (std::memcmp(key.data(), "style", 5) == 0) return &style_;
      if (std::memcmp(key.data(), "title", 5) == 0) return &title_;
      return nullptr;
    case 11:
      if (std::memcmp(key.data(), "browsetimes", 11) == 0) return &browsetimes_;
      return nullptr;
    default:
      return nullptr;
  }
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
