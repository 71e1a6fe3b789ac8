/*
 * Fills the comment list answer from "comment_data". Each element becomes a new CommentItem filled
 * through setCommentItem, from the same kind of source as the answer.
 */
#include "model/ItemModel/CommentListItem.h"

#include "base/JsonSource.h"
#include "model/ItemModel/ItemList.h"

template <class Source>
void CommentListItem::fill(const Source& dict) {
  // An absent key leaves commentArray_ as it was, including any earlier list.
  if (auto comments = base::json::member(dict, "comment_data")) {
    commentArray_ = ItemList::build<CommentItem>(
        *comments, [](CommentItem& item, const Source& element) { item.setCommentItem(element); });
  }
}

void CommentListItem::setCommentListItemDictionary(const base::Value& dict) { fill(dict); }
void CommentListItem::setCommentListItemDictionary(const simdjson::dom::element& dict) { fill(dict); }
