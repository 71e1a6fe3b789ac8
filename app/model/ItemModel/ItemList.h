#pragma once
// Builds the record list of a list answer: one record per element, in the array's order,
// duplicates included. Elements that are not JSON objects cannot fill a record and are
// skipped; a value that is not an array gives an empty list.
#include <memory>
#include <vector>

#include "base/JsonSource.h"
#include "base/Value.h"
#include "model/ItemModel/TextOwner.h"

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

// The same list for records whose texts point into the answer (Item::fillUnowned(element,
// owner)): all records live in one block, which keeps the answer alive through `keep` (the
// array's Value, or the document it lies in), and every pointer shares it. The block is the
// texts' owner: a text copied out of a record counts on it. `Source` is base::Value or a
// document's element (base/JsonSource.h needed where this is used).
template <class Item, class Source, class Keep>
std::vector<std::shared_ptr<Item>> buildShared(const Source& array, Keep keep) {
  struct Block final : TextOwner {
    explicit Block(Keep k) : keep(std::move(k)) {}
    Keep keep;
    std::vector<Item> items;
  };
  std::vector<std::shared_ptr<Item>> list;
  size_t count = base::json::elementCount(array);
  if (count == 0) return list;
  auto* block = new Block(std::move(keep));
  std::shared_ptr<Block> shared(block, [](Block* b) { b->release(); });   // holds the block's first count
  block->items.reserve(count);   // never grows: the records do not move
  base::json::forEachElement(array, [&](const Source& element) {
    if (base::json::isObject(element)) block->items.emplace_back().fillUnowned(element, *block);
  });
  if (block->items.empty()) return list;
  list.reserve(block->items.size());
  for (Item& item : block->items) list.emplace_back(shared, &item);
  return list;
}

}  // namespace ItemList
