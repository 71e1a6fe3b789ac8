#pragma once
// One income entry of the earnings answer ("income_data" element). Its `status` is the
// entry's payment state, read from the element itself, not the answer's envelope.
#include <optional>
#include <string>

#include "base/Value.h"

namespace simdjson::dom {
class element;
}

class ProfitEntity {
public:
  using Text = std::optional<std::string>;

  // Copies "time", "money", "status" and "title" when present (model/ItemModel/JsonText.h),
  // from a Value or a kept document's element; other fields keep what they held.
  void setProfitItem(const base::Value& dict);
  void setProfitItem(const simdjson::dom::element& dict);

  const Text& time() const { return time_; }
  void setTime(Text value) { time_ = std::move(value); }
  const Text& money() const { return money_; }
  void setMoney(Text value) { money_ = std::move(value); }
  const Text& status() const { return status_; }
  void setStatus(Text value) { status_ = std::move(value); }
  const Text& title() const { return title_; }
  void setTitle(Text value) { title_ = std::move(value); }

private:
  template <class Source>
  void fill(const Source& dict);

  Text time_;
  Text money_;
  Text status_;
  Text title_;
};
