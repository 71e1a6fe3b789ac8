#pragma once
// How the records read the service's scalar values.
//
// Every scalar field of a record is declared as text and keeps the JSON value as received,
// with these rules for what the service may send instead of a text:
// - a JSON null counts as absent: the field is left as it was;
// - a number (or boolean) is held as its decimal text ("%@": 12 -> "12", true -> "1");
// - an array or object cannot be held as a text and is ignored like null.
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace JsonText {

// The text form of a scalar value, or nothing for null, arrays and objects.
std::optional<std::string> textOf(const base::Value& value);

// Sets `field` from dict[key] when that key holds a scalar; otherwise leaves `field` as it was.
void fill(const base::Value& dict, std::string_view key, std::optional<std::string>& field);

}  // namespace JsonText
