#include "model/ItemModel/NewsItem.h"

#include "base/JsonSource.h"
#include "model/ItemModel/TextFieldFill.h"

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

void NewsItem::setNewItem(const base::Value& dict) { refillTextFields(*this, textFields(), source_, dict); }

void NewsItem::fillUnowned(const base::Value& dict, const TextOwner& owner) {
  fillTextFields(*this, textFields(), dict, owner);
}

void NewsItem::fillUnowned(const simdjson::dom::element& dict, const TextOwner& owner) {
  fillTextFields(*this, textFields(), dict, owner);
}
