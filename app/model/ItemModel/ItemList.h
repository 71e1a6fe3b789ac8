#pragma once
// Builds the record list of a list answer: one record per element, in the array's order,
// duplicates included. Elements that are not JSON objects cannot fill a record and are
// skipped; a value that is not an array gives an empty list.
#include <memory>
#include <vector>

#include "base/Value.h"

namespace ItemList {

template <class Item>
std::vector<std::shared_ptr<Item>> build(const base::Value& array, void (Item::*fill)(const base::Value&)) {
  std::vector<std::shared_ptr<Item>> list;
  const base::Value::Array& elements = array.asArray();
  list.reserve(elements.size());
  for (const base::Value& element : elements) {
    if (!element.isDict()) continue;
    auto item = std::make_shared<Item>();
    ((*item).*fill)(element);
    list.push_back(std::move(item));
  }
  return list;
}

}  // namespace ItemList
