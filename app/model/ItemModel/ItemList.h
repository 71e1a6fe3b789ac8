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

// The same list for records filled without a count of their own (fillUnowned): all records
// live in one block, which also keeps the array's answer alive, and every pointer shares it.
template <class Item>
std::vector<std::shared_ptr<Item>> buildShared(const base::Value& array, void (Item::*fill)(const base::Value&)) {
  struct Block {
    base::Value source;
    std::vector<Item> items;
  };
  const base::Value::Array& elements = array.asArray();
  size_t count = 0;
  for (const base::Value& element : elements) count += element.isDict();
  std::vector<std::shared_ptr<Item>> list;
  if (count == 0) return list;
  auto block = std::make_shared<Block>();
  block->source = array;
  block->items.reserve(count);   // never grows: the records do not move
  for (const base::Value& element : elements) {
    if (element.isDict()) ((block->items.emplace_back()).*fill)(element);
  }
  list.reserve(count);
  for (Item& item : block->items) list.emplace_back(block, &item);
  return list;
}

}  // namespace ItemList
