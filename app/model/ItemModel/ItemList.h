#pragma once
// Builds the record list of a list answer: one record per element, in the array's order,
// duplicates included. Elements that are not JSON objects cannot fill a record and are
// skipped; a value that is not an array gives an empty list. Each record is its own
// allocation, holding copies of its texts: a record kept keeps nothing else alive.
#include <memory>
#include <vector>

#include "base/JsonSource.h"

namespace ItemList {

// `fill(item, element)` fills one record; `Source` is a base::Value or a document's element.
template <class Item, class Source, class Fill>
std::vector<std::shared_ptr<Item>> build(const Source& array, Fill&& fill) {
  std::vector<std::shared_ptr<Item>> list;
  list.reserve(base::json::elementCount(array));
  for (const auto& element : base::json::elements(array)) {
    if (!base::json::isObject(element)) continue;
    auto item = std::make_shared<Item>();
    fill(*item, element);
    list.push_back(std::move(item));
  }
  return list;
}

}  // namespace ItemList
