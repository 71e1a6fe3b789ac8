#pragma once
// The earnings answer ("incomeinfo.php"): totals and one page of income entries.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "model/ItemModel/BaseItem.h"
#include "model/ItemModel/ProfitEntity.h"

class ProfitListItem : public BaseItem {
public:
  using ProfitList = std::optional<std::vector<std::shared_ptr<ProfitEntity>>>;

  // Copies "allmoney", "paidmoney" and "nopaymoney" when present; profitArray always becomes a
  // list (empty unless "income_data" is an array), even when the key is missing. From a Value
  // or a kept document's root.
  void setProfitEntity(const base::Value& dict);
  void setProfitEntity(const simdjson::dom::element& dict);

  const Text& allmoney() const { return allmoney_; }
  void setAllmoney(Text value) { allmoney_ = std::move(value); }
  const Text& nopaymoney() const { return nopaymoney_; }
  void setNopaymoney(Text value) { nopaymoney_ = std::move(value); }
  const Text& paidmoney() const { return paidmoney_; }
  void setPaidmoney(Text value) { paidmoney_ = std::move(value); }
  const ProfitList& profitArray() const { return profitArray_; }
  void setProfitArray(ProfitList value) { profitArray_ = std::move(value); }

private:
  template <class Source>
  void fill(const Source& dict);

  Text allmoney_;
  Text nopaymoney_;
  Text paidmoney_;
  ProfitList profitArray_;
};
