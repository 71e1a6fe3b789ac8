#include "model/ItemModel/CommentListItem.h"

#include "model/ItemModel/ItemList.h"

void CommentListItem::setCommentListItemDictionary(const base::Value& dict) {
  if (const base::Value* comments = dict.find("comment_data")) {
    commentArray_ = ItemList::build(*comments, &CommentItem::setCommentItem);
  }
}
