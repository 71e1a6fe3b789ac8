/*
 * Fills a NewsItem from one "news_data" element; both overloads share one template, so a Value and
 * a document element give the same record.
 */
#include "model/ItemModel/NewsItem.h"

#include "model/ItemModel/JsonText.h"

template <class Source>
void NewsItem::fill(const Source& dict) {
  // The key "id" fills news_id_; each other key fills the member of its own name.
  static constexpr JsonText::Field<NewsItem> kFields[] = {
      {"id", &NewsItem::news_id_},
      {"style", &NewsItem::style_},
      {"time", &NewsItem::time_},
      {"title", &NewsItem::title_},
      {"img", &NewsItem::img_},
      {"browsetimes", &NewsItem::browsetimes_},
      {"type", &NewsItem::type_},
  };
  JsonText::fill(*this, kFields, dict);
}

void NewsItem::setNewItem(const base::Value& dict) { fill(dict); }
void NewsItem::setNewItem(const simdjson::dom::element& dict) { fill(dict); }
