#pragma once
// The comment list answer ("commentlist.php"). The list is absent when "comment_data" was.
#include <memory>
#include <optional>
#include <vector>

#include "base/Value.h"
#include "model/ItemModel/BaseItem.h"
#include "model/ItemModel/CommentItem.h"

class CommentListItem : public BaseItem {
public:
  using CommentList = std::optional<std::vector<std::shared_ptr<CommentItem>>>;

  // A present "comment_data" always gives a list, empty unless its value is an array. From a
  // Value or a kept document's root.
  void setCommentListItemDictionary(const base::Value& dict);
  void setCommentListItemDictionary(const simdjson::dom::element& dict);

  const CommentList& commentArray() const { return commentArray_; }
  void setCommentArray(CommentList value) { commentArray_ = std::move(value); }

private:
  template <class Source>
  void fill(const Source& dict);

  CommentList commentArray_;
};
