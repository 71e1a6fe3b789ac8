#include "base/Value.h"

namespace base {

Value::Dict::Dict(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  for (const Entry& e : entries) set(e.first, e.second);
}

const Value::Dict& Value::Dict::empty_dict() {
  static const Dict kEmpty;
  return kEmpty;
}

ptrdiff_t Value::Dict::indexOf(std::string_view key) const {
  if (!index_.empty()) {
    auto it = index_.find(key);
    return it == index_.end() ? -1 : static_cast<ptrdiff_t>(it->second);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].first == key) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

void Value::Dict::rebuildIndex() {
  index_.clear();
  if (entries_.size() < kIndexThreshold) return;
  index_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

void Value::Dict::set(std::string key, Value v) {
  ptrdiff_t i = indexOf(key);
  if (i >= 0) {
    entries_[static_cast<size_t>(i)].second = std::move(v);
    return;
  }
  if (!index_.empty()) index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(v));
  if (index_.empty() && entries_.size() >= kIndexThreshold) rebuildIndex();
}

bool Value::Dict::erase(std::string_view key) {
  ptrdiff_t i = indexOf(key);
  if (i < 0) return false;
  entries_.erase(entries_.begin() + i);
  rebuildIndex();
  return true;
}

const Value* Value::Dict::find(std::string_view key) const {
  ptrdiff_t i = indexOf(key);
  return i < 0 ? nullptr : &entries_[static_cast<size_t>(i)].second;
}

bool Value::Dict::operator==(const Dict& other) const {
  if (size() != other.size()) return false;
  for (const Entry& e : entries_) {
    const Value* v = other.find(e.first);
    if (!v || !(*v == e.second)) return false;
  }
  return true;
}

}  // namespace base
