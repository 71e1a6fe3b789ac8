/*
 * An insertion-ordered, string-keyed dictionary that stores its entries in a vector. Once the size
 * reaches kIndexThreshold, a hash map from key to position is added. indexOf uses the map when it
 * exists and scans linearly otherwise. set, erase and copying keep the map in step with the
 * positions: set adds one mapping, while erase and copying rebuild the map.
 */
#include <unordered_map>

#include "base/Value.h"

namespace base {

struct Value::Dict::Index {
  struct Hash {
    using is_transparent = void;
    // The transparent hash lets map lookups take a string_view without building a std::string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> map;
};

// The index stores positions into this dict's own entries, so the copy builds a fresh map instead
// of sharing one.
Value::Dict::Dict(const Dict& other) : entries_(other.entries_) { rebuildIndex(); }

Value::Dict& Value::Dict::operator=(const Dict& other) {
  if (this != &other) {
    // Copy first, then move: if copying throws, *this is left unchanged.
    Dict copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value::Dict::Dict() = default;
Value::Dict::Dict(Dict&& other) noexcept = default;
Value::Dict& Value::Dict::operator=(Dict&& other) noexcept = default;
Value::Dict::~Dict() = default;

Value::Dict::Dict(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  // Going through set means a duplicate key in the list keeps its first position but takes the
  // last value.
  for (const Entry& e : entries) set(e.first, e.second);
}

const Value::Dict& Value::Dict::empty_dict() {
  static const Dict kEmpty;
  return kEmpty;
}

ptrdiff_t Value::Dict::indexOf(std::string_view key) const {
  if (index_) {
    auto it = index_->map.find(key);
    return it == index_->map.end() ? -1 : static_cast<ptrdiff_t>(it->second);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::string& k = entries_[i].first;
    // Comparing sizes first skips most mismatches. A length-bounded compare also handles keys that
    // contain NUL bytes.
    if (k.size() == key.size() && std::char_traits<char>::compare(k.data(), key.data(), key.size()) == 0)
      return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

void Value::Dict::rebuildIndex() {
  index_.reset();
  if (entries_.size() < kIndexThreshold) return;
  index_ = std::make_unique<Index>();
  index_->map.reserve(entries_.size());
  // emplace keeps the first position when a key appears twice.
  for (size_t i = 0; i < entries_.size(); ++i) index_->map.emplace(entries_[i].first, i);
}

void Value::Dict::set(std::string key, Value v) {
  ptrdiff_t i = indexOf(key);
  if (i >= 0) {
    entries_[static_cast<size_t>(i)].second = std::move(v);
    return;
  }
  // The new mapping uses entries_.size() before the push, which is exactly the position the entry
  // is about to take.
  if (index_) index_->map.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(v));
  // Crossing the threshold builds the map from every entry at once.
  if (!index_ && entries_.size() >= kIndexThreshold) rebuildIndex();
}

bool Value::Dict::erase(std::string_view key) {
  ptrdiff_t i = indexOf(key);
  if (i < 0) return false;
  entries_.erase(entries_.begin() + i);
  // Erasing shifts later entries down by one, so the index is rebuilt. The rebuild also drops the
  // index when the size falls below the threshold.
  rebuildIndex();
  return true;
}

const Value* Value::Dict::find(std::string_view key) const {
  ptrdiff_t i = indexOf(key);
  return i < 0 ? nullptr : &entries_[static_cast<size_t>(i)].second;
}

bool Value::Dict::operator==(const Dict& other) const {
  // The comparison ignores order: the sizes must match and every key here must be found in other
  // with an equal value.
  if (size() != other.size()) return false;
  for (const Entry& e : entries_) {
    const Value* v = other.find(e.first);
    if (!v || !(*v == e.second)) return false;
  }
  return true;
}

}  // namespace base
