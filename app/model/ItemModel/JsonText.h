#pragma once
// How the records read the service's values, from a parsed base::Value or from an element of a
// kept document (base/JsonSource.h); both give the same record.
//
// Every scalar field of a record is declared as text and keeps the JSON value as received,
// with these rules for what the service may send instead of a text:
// - a JSON null counts as absent: the field is left as it was;
// - a number (or boolean) is held as its decimal text ("%@": 12 -> "12", true -> "1"); a number
//   that a machine number would not print back the same way is held exactly as it came;
// - an array or object cannot be held as a text and is ignored like null.
// A key that repeats in an object counts once, with its last value.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/JsonSource.h"
#include "base/Value.h"

namespace JsonText {

// The text form of a scalar, or nothing for null, arrays and objects.
std::optional<std::string> textOf(const base::json::Scalar& scalar);
inline std::optional<std::string> textOf(const base::Value& value) { return textOf(base::json::scalarOf(value)); }
inline std::optional<std::string> textOf(const base::json::Element& value) {
  return textOf(base::json::scalarOf(value));
}

// A record's text field and the key it is read from.
template <class Record>
struct Field {
  std::string_view key;
  std::optional<std::string> Record::*member;
};

// Sets each of `fields` from the object's member under its key, by the rules above. Nothing
// for a value that is not an object.
template <class Record, class Source, size_t N>
void fill(Record& record, const Field<Record> (&fields)[N], const Source& object) {
  using Found = base::json::Found<Source>;
  std::array<typename Found::type, N> last{};
  for (const auto& [key, value] : base::json::members(object)) {
    for (size_t i = 0; i < N; ++i) {
      if (key == fields[i].key) {
        last[i] = Found::of(value);
        break;
      }
    }
  }
  for (size_t i = 0; i < N; ++i) {
    if (!last[i]) continue;
    if (std::optional<std::string> text = textOf(*last[i])) record.*fields[i].member = std::move(text);
  }
}

}  // namespace JsonText
