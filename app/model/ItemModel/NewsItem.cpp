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

void NewsItem::setNewItem(const base::Value& dict) {
  if (source_) ownTextFields(*this, textFields());   // before the earlier answer is let go
  source_ = TextOwner::Ref(new TextOwnerOf<base::Value>(dict));
  fillUnowned(dict, *source_.get());
}

void NewsItem::fillUnowned(const base::Value& dict, const TextOwner& owner) {
  fillTextFields(*this, textFields(), dict, owner);
}

void NewsItem::fillUnowned(const simdjson::dom::element& dict, const TextOwner& owner) {
  fillTextFields(*this, textFields(), dict, owner);
}
