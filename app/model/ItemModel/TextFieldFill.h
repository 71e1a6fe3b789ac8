#pragma once
// Fills a record's listed text fields (TextFields.h) from either source of an answer: a
// base::Value or an element of a kept simdjson document. Used by the records' sources only.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "base/JsonSource.h"
#include "model/ItemModel/TextFields.h"

// Keys are a few letters, and a byte loop of varying length mispredicts its exit at every key.
// Keys of a padded text buffer (base::json::kPaddedTexts) are compared as two masked words.
template <class Source>
[[gnu::always_inline]] inline bool sameKey(std::string_view key, const FieldKey& field) {
  if (key.size() != field.name.size()) return false;
  if constexpr (base::json::kPaddedTexts<Source> && std::endian::native == std::endian::little) {
    size_t n = key.size();
    if (n <= 16) {
      uint64_t low, high;
      std::memcpy(&low, key.data(), sizeof low);
      std::memcpy(&high, key.data() + 8, sizeof high);
      uint64_t lowMask = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
      uint64_t highMask = n <= 8 ? 0 : n >= 16 ? ~uint64_t{0} : (uint64_t{1} << (8 * (n - 8))) - 1;
      return (((low ^ field.low) & lowMask) | ((high ^ field.high) & highMask)) == 0;
    }
  }
  return key == field.name;
}

// The field of `fields` named `key`, or -1. Answers usually list the members in the table's
// order: the search starts at `next`, just after the last match.
template <class Source, class Record>
[[gnu::always_inline]] inline ptrdiff_t fieldNamed(std::span<const TextField<Record>> fields, std::string_view key,
                                                   size_t next) {
  for (size_t k = 0, i = next; k < fields.size(); ++k, ++i) {
    if (i == fields.size()) i = 0;
    if (sameKey<Source>(key, fields[i].key)) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

// A record some of whose fields are already set: the last value of each field is found first,
// then applied, so a field the element lacks keeps its text. Kept apart from the common case,
// whose loop then has the registers to itself.
template <class Record, class Source>
[[gnu::noinline]] void refillSetTextFields(Record& record, std::span<const TextField<Record>> fields,
                                           const Source& dict, const TextOwner& owner) {
  using Found = base::json::Found<Source>;
  constexpr size_t kMaxFields = 16;   // records list fewer fields than this
  std::array<typename Found::type, kMaxFields> found{};
  size_t next = 0;
  for (const auto& [key, value] : base::json::members(dict)) {
    ptrdiff_t i = fieldNamed<Source>(fields, key, next);
    if (i < 0 || static_cast<size_t>(i) >= kMaxFields) continue;
    next = static_cast<size_t>(i) + 1;
    found[static_cast<size_t>(i)] = Found::of(value);
  }
  for (size_t i = 0; i < fields.size() && i < kMaxFields; ++i) {
    if (found[i]) (record.*fields[i].member).fillUnowned(base::json::scalarOf(*found[i]), owner);
  }
}

// Sets each listed field the element has, its text borrowed from `owner`'s answer. A repeated
// key counts once, with its last value (as a parsed Value merges it), so each field is set once.
template <class Record, class Source>
void fillTextFields(Record& record, std::span<const TextField<Record>> fields, const Source& dict,
                    const TextOwner& owner) {
  // A new record (every field absent, the common case) takes each member as it comes; a
  // repeated key then starts its field afresh, which is what the last value alone would give.
  bool fresh = true;
  for (const TextField<Record>& field : fields) fresh = fresh && !(record.*field.member).has_value();
  if (!base::json::isObject(dict)) return;
  if (!fresh) {
    refillSetTextFields(record, fields, dict, owner);
    return;
  }
  uint64_t seen = 0;
  size_t next = 0;
  for (const auto& [key, value] : base::json::members(dict)) {
    ptrdiff_t i = fieldNamed<Source>(fields, key, next);
    if (i < 0 || i >= 64) continue;
    next = static_cast<size_t>(i) + 1;
    ItemText& field = record.*fields[static_cast<size_t>(i)].member;
    if (seen & (uint64_t{1} << i)) field.reset();
    seen |= uint64_t{1} << i;
    field.fillUnowned(base::json::scalarOf(value), owner);
  }
}

// Fills a record that holds its answer itself (`source`) from a Value: the texts it shared
// with an earlier answer get counts of their own first, so that answer may go.
template <class Record>
void refillTextFields(Record& record, std::span<const TextField<Record>> fields, TextOwner::Ref& source,
                      const base::Value& dict) {
  if (source) ownTextFields(record, fields);
  source = TextOwner::Ref(new TextOwnerOf<base::Value>(dict));
  fillTextFields(record, fields, dict, *source.get());
}
