#include "model/ItemModel/NewsItem.h"

std::span<const TextField<NewsItem>> NewsItem::textFields() {
  static constexpr TextField<NewsItem> kFields[] = {
      {"id", &NewsItem::news_id_},
      {"style", &NewsItem::style_},
      {"time", &NewsItem::time_},
      {"title", &NewsItem::title_},
      {"img", &NewsItem::img_},
      {"browsetimes", &NewsItem::browsetimes_},
      {"type", &NewsItem::type_},
  };
  return kFields;
}

void NewsItem::setNewItem(const base::Value& dict) {
  if (!source_.isNull()) ownTextFields(*this, textFields());   // before the earlier answer is let go
  source_ = dict;
  fillUnowned(dict);
}

void NewsItem::fillUnowned(const base::Value& dict) {
  fillTextFields(*this, textFields(), dict);
}
