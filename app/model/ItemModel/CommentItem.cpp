/*
 * Fills a comment from a JSON object through a table that maps keys to members. The template
 * serves both a base::Value and a simdjson element with the same table.
 */
#include "model/ItemModel/CommentItem.h"

#include "model/ItemModel/JsonText.h"

template <class Source>
void CommentItem::fill(const Source& dict) {
  // One static table shared by both overloads; keys missing from the object leave their members
  // unchanged.
  static constexpr JsonText::Field<CommentItem> kFields[] = {
      {"content", &CommentItem::content_},
      {"img", &CommentItem::img_},
      {"time", &CommentItem::time_},
      {"username", &CommentItem::username_},
  };
  JsonText::fill(*this, kFields, dict);
}

void CommentItem::setCommentItem(const base::Value& dict) { fill(dict); }
void CommentItem::setCommentItem(const simdjson::dom::element& dict) { fill(dict); }
