#include "model/ItemModel/CommentItem.h"

#include "model/ItemModel/JsonText.h"

void CommentItem::setCommentItem(const base::Value& dict) {
  JsonText::fill(dict, "content", content_);
  JsonText::fill(dict, "img", img_);
  JsonText::fill(dict, "time", time_);
  JsonText::fill(dict, "username", username_);
}
