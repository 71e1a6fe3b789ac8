#pragma once
// One income entry of the earnings answer ("income_data" element). Its `status` is the
// entry's payment state, read from the element itself, not the answer's envelope.
#include <optional>
#include <string>

#include "base/Value.h"

class ProfitEntity {
public:
  using Text = std::optional<std::string>;

  // Copies "time", "money", "status" and "title" when present.
  void setProfitItem(const base::Value& dict);

  const Text& time() const { return time_; }
  void setTime(Text value) { time_ = std::move(value); }
  const Text& money() const { return money_; }
  void setMoney(Text value) { money_ = std::move(value); }
  const Text& status() const { return status_; }
  void setStatus(Text value) { status_ = std::move(value); }
  const Text& title() const { return title_; }
  void setTitle(Text value) { title_ = std::move(value); }

private:
  Text time_;
  Text money_;
  Text status_;
  Text title_;
};
