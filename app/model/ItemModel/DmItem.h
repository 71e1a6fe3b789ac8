#pragma once
// One advertised item of the home feed answer ("ad_data" element).
#include <optional>
#include <string>

#include "base/Value.h"

namespace simdjson::dom {
class element;
}

class DmItem {
public:
  using Text = std::optional<std::string>;

  // Copies "id", "title", "img" and "newsid" when present (model/ItemModel/JsonText.h),
  // from a Value or a kept document's element; other fields keep what they held.
  void setDmItem(const base::Value& dict);
  void setDmItem(const simdjson::dom::element& dict);

  const Text& dm_id() const { return dm_id_; }
  void setDm_id(Text value) { dm_id_ = std::move(value); }
  const Text& title() const { return title_; }
  void setTitle(Text value) { title_ = std::move(value); }
  const Text& img() const { return img_; }
  void setImg(Text value) { img_ = std::move(value); }
  const Text& newsid() const { return newsid_; }
  void setNewsid(Text value) { newsid_ = std::move(value); }

private:
  template <class Source>
  void fill(const Source& dict);

  Text dm_id_;
  Text title_;
  Text img_;
  Text newsid_;
};
