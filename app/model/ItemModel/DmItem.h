#pragma once
// One advertised item of the home feed answer ("ad_data" element).
#include <span>

#include "base/Value.h"
#include "model/ItemModel/ItemText.h"
#include "model/ItemModel/TextFields.h"

namespace simdjson::dom {
class element;
}

class DmItem {
public:
  using Text = ItemText;

  // Copies "id", "title", "img" and "newsid" when present. The record keeps `dict`'s
  // answer alive; its texts are shared with it.
  void setDmItem(const base::Value& dict);
  // The same, for a holder that keeps `dict`'s answer alive for as long as the record lives
  // (`owner`, which copies of the texts count on); from a Value or a kept document's element.
  void fillUnowned(const base::Value& dict, const TextOwner& owner);
  void fillUnowned(const simdjson::dom::element& dict, const TextOwner& owner);

  const Text& dm_id() const { return dm_id_; }
  void setDm_id(Text value) { dm_id_ = std::move(value); }
  const Text& title() const { return title_; }
  void setTitle(Text value) { title_ = std::move(value); }
  const Text& img() const { return img_; }
  void setImg(Text value) { img_ = std::move(value); }
  const Text& newsid() const { return newsid_; }
  void setNewsid(Text value) { newsid_ = std::move(value); }

private:
  static std::span<const TextField<DmItem>> textFields();

  TextOwner::Ref source_;   // the answer the fields were last filled from
  Text dm_id_;
  Text title_;
  Text img_;
  Text newsid_;
};
