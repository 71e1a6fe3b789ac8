#pragma once
// A record's ItemText fields filled from one element of a parsed answer. The record lists its
// fields once, as (key, member) pairs; both operations work from that list.
#include <span>
#include <string_view>

#include "base/Value.h"
#include "model/ItemModel/ItemText.h"

template <class Record>
struct TextField {
  std::string_view key;
  ItemText Record::*member;
};

// Sets each listed field the element has, its text shared with the element's answer. Each
// member is looked at once: the parser has merged repeated keys.
template <class Record>
void fillTextFields(Record& record, std::span<const TextField<Record>> fields, const base::Value& dict) {
  for (const auto& [key, value] : dict.asDict()) {
    for (const TextField<Record>& field : fields) {
      if (key == field.key) {
        (record.*field.member).fillUnowned(value);
        break;
      }
    }
  }
}

// Gives each listed field a count of its own, so the record may let go of the answer it shared.
template <class Record>
void ownTextFields(Record& record, std::span<const TextField<Record>> fields) {
  for (const TextField<Record>& field : fields) record.*field.member = ItemText(record.*field.member);
}
