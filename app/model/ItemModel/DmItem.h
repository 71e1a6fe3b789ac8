#pragma once
// One advertised item of the home feed answer ("ad_data" element).
#include <optional>
#include <string>

#include "base/Value.h"

class DmItem {
public:
  using Text = std::optional<std::string>;

  // Copies "id", "title", "img" and "newsid" when present (see JsonText.h for non-text values).
  void setDmItem(const base::Value& dict);

  const Text& dm_id() const { return dm_id_; }
  void setDm_id(Text value) { dm_id_ = std::move(value); }
  const Text& title() const { return title_; }
  void setTitle(Text value) { title_ = std::move(value); }
  const Text& img() const { return img_; }
  void setImg(Text value) { img_ = std::move(value); }
  const Text& newsid() const { return newsid_; }
  void setNewsid(Text value) { newsid_ = std::move(value); }

private:
  Text dm_id_;
  Text title_;
  Text img_;
  Text newsid_;
};
