#pragma once
// A record's ItemText fields filled from one element of a parsed answer. The record lists its
// fields once, as (key, member) pairs; filling (TextFieldFill.h) and owning work from that list.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/ItemModel/ItemText.h"
#include "model/ItemModel/TextOwner.h"

// A field's key, with its first sixteen bytes also as two zero-padded little-endian words so
// that it can be compared with a key of a padded text buffer without a loop (TextFieldFill.h).
struct FieldKey {
  constexpr FieldKey(const char* key) : name(key) {
    for (size_t i = 0; i < name.size() && i < 16; ++i) {
      (i < 8 ? low : high) |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i % 8));
    }
  }
  std::string_view name;
  uint64_t low = 0;
  uint64_t high = 0;
};

template <class Record>
struct TextField {
  FieldKey key;
  ItemText Record::*member;
};

// Gives each listed field a count of its own, so the record may let go of the answer it shared.
template <class Record>
void ownTextFields(Record& record, std::span<const TextField<Record>> fields) {
  for (const TextField<Record>& field : fields) record.*field.member = ItemText(record.*field.member);
}
