#pragma once
// A record's ItemText fields filled from one element of a parsed answer. The record lists its
// fields once, as (key, member) pairs; filling (TextFieldFill.h) and owning work from that list.
#include <span>
#include <string_view>

#include "model/ItemModel/ItemText.h"
#include "model/ItemModel/TextOwner.h"

template <class Record>
struct TextField {
  std::string_view key;
  ItemText Record::*member;
};

// Gives each listed field a count of its own, so the record may let go of the answer it shared.
template <class Record>
void ownTextFields(Record& record, std::span<const TextField<Record>> fields) {
  for (const TextField<Record>& field : fields) record.*field.member = ItemText(record.*field.member);
}
