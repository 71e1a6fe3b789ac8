#include "model/ItemModel/DmItem.h"

// Each member of the element is looked at once; repeated keys were merged by the parser.
DmItem::Text* DmItem::field(std::string_view key) {
  if (key == "id") return &dm_id_;
  if (key == "title") return &title_;
  if (key == "img") return &img_;
  if (key == "newsid") return &newsid_;
  return nullptr;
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
