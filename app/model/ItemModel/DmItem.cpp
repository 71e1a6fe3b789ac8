#include "model/ItemModel/DmItem.h"

#include <cstring>

// Each member of the element is looked at once; repeated keys were merged by the parser. The
// length picks the candidates, so each comparison is of a known size.
DmItem::Text* DmItem::field(std::string_view key) {
  switch (key.size()) {
    case 2:
      if (std::memcmp(key.data(), "id", 2) == 0) return &dm_id_;
      return nullptr;
    case 3:
      if (std::memcmp(key.data(), "img", 3) == 0) return &img_;
      return nullptr;
    case 5:
      if (std::memcmp(key.data(), "title", 5) == 0) return &title_;
      return nullptr;
    case 6:
      if (std::memcmp(key.data(), "newsid", 6) == 0) return &newsid_;
      return nullptr;
    default:
      return nullptr;
  }
}

// Fields shared with an earlier source take their own count before that source is let go.
void DmItem::ownFields() {
  dm_id_ = Text(dm_id_);
  title_ = Text(title_);
  img_ = Text(img_);
  newsid_ = Text(newsid_);
}

void DmItem::setDmItem(const base::Value& dict) {
  if (!source_.isNull()) ownFields();
  source_ = dict;
  fillUnowned(dict);
}

void DmItem::fillUnowned(const base::Value& dict) {
  for (const auto& [key, value] : dict.asDict()) {
    if (Text* text = field(key)) text->fillUnowned(value);
  }
}
