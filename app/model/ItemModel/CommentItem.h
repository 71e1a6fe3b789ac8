#pragma once
// One comment of the comment list answer ("comment_data" element).
#include <optional>
#include <string>

#include "base/Value.h"

namespace simdjson::dom {
class element;
}

class CommentItem {
public:
  using Text = std::optional<std::string>;

  // Copies "content", "img", "time" and "username" when present (model/ItemModel/JsonText.h),
  // from a Value or a kept document's element; other fields keep what they held.
  void setCommentItem(const base::Value& dict);
  void setCommentItem(const simdjson::dom::element& dict);

  const Text& content() const { return content_; }
  void setContent(Text value) { content_ = std::move(value); }
  const Text& img() const { return img_; }
  void setImg(Text value) { img_ = std::move(value); }
  const Text& time() const { return time_; }
  void setTime(Text value) { time_ = std::move(value); }
  const Text& username() const { return username_; }
  void setUsername(Text value) { username_ = std::move(value); }

private:
  template <class Source>
  void fill(const Source& dict);

  Text content_;
  Text img_;
  Text time_;
  Text username_;
};
