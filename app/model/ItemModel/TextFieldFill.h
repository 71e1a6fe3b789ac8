#pragma once
// Fills a record's listed text fields (TextFields.h) from either source of an answer: a
// base::Value or an element of a kept simdjson document. Used by the records' sources only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "base/JsonSource.h"
#include "model/ItemModel/TextFields.h"

// Keys are a few letters. A byte loop of varying length mispredicts its exit at every key;
// a comparison of a known size is a couple of loads and no loop.
[[gnu::always_inline]] inline bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  switch (a.size()) {
    case 0: return true;
    case 1: return x[0] == y[0];
    case 2: return std::memcmp(x, y, 2) == 0;
    case 3: return std::memcmp(x, y, 3) == 0;
    case 4: return std::memcmp(x, y, 4) == 0;
    case 5: return std::memcmp(x, y, 5) == 0;
    case 6: return std::memcmp(x, y, 6) == 0;
    case 7: return std::memcmp(x, y, 7) == 0;
    case 8: return std::memcmp(x, y, 8) == 0;
    case 9: return std::memcmp(x, y, 9) == 0;
    case 10: return std::memcmp(x, y, 10) == 0;
    case 11: return std::memcmp(x, y, 11) == 0;
    case 12: return std::memcmp(x, y, 12) == 0;
    default: return std::memcmp(x, y, a.size()) == 0;
  }
}

// The field of `fields` named `key`, or -1. Answers usually list the members in the table's
// order: the search starts at `next`, just after the last match.
template <class Record>
ptrdiff_t fieldNamed(std::span<const TextField<Record>> fields, std::string_view key, size_t next) {
  for (size_t k = 0, i = next; k < fields.size(); ++k, ++i) {
    if (i == fields.size()) i = 0;
    if (sameKey(key, fields[i].key)) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

// Sets each listed field the element has, its text borrowed from `owner`'s answer. A repeated
// key counts once, with its last value (as a parsed Value merges it), so each field is set once.
template <class Record, class Source>
void fillTextFields(Record& record, std::span<const TextField<Record>> fields, const Source& dict,
                    const TextOwner& owner) {
  // A new record (every field absent, the common case) takes each member as it comes; a
  // repeated key then starts its field afresh, which is what the last value alone would give.
  // Otherwise the last value of each field is found first, then applied.
  bool fresh = true;
  for (const TextField<Record>& field : fields) fresh = fresh && !(record.*field.member).has_value();
  if (fresh) {
    uint64_t seen = 0;
    size_t next = 0;
    base::json::forEachMember(dict, [&](std::string_view key, const Source& value) {
      ptrdiff_t i = fieldNamed(fields, key, next);
      if (i < 0 || i >= 64) return;
      next = static_cast<size_t>(i) + 1;
      ItemText& field = record.*fields[static_cast<size_t>(i)].member;
      if (seen & (uint64_t{1} << i)) field.reset();
      seen |= uint64_t{1} << i;
      field.fillUnowned(base::json::scalarOf(value), owner);
    });
    return;
  }
  using Found = base::json::Found<Source>;
  constexpr size_t kMaxFields = 16;   // records list fewer fields than this
  std::array<typename Found::type, kMaxFields> found{};
  size_t next = 0;
  base::json::forEachMember(dict, [&](std::string_view key, const Source& value) {
    ptrdiff_t i = fieldNamed(fields, key, next);
    if (i < 0 || static_cast<size_t>(i) >= kMaxFields) return;
    next = static_cast<size_t>(i) + 1;
    found[static_cast<size_t>(i)] = Found::of(value);
  });
  for (size_t i = 0; i < fields.size() && i < kMaxFields; ++i) {
    if (found[i]) (record.*fields[i].member).fillUnowned(base::json::scalarOf(*found[i]), owner);
  }
}
