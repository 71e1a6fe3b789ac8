#pragma once
// JSON decoding (simdjson) into Value and encoding back to text.
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

struct JsonResult {
  Value value;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Never throws. Malformed text, invalid UTF-8 and nesting deeper than
// kMaxJsonDepth give an error and a null value.
JsonResult parseJson(std::string_view text);
JsonResult parseJson(const std::string& text);   // reads in place when the string has spare capacity
JsonResult parseJson(const char* text);   // null reads as empty text
inline constexpr size_t kMaxJsonDepth = 512;

// Compact by default; `pretty` indents by two spaces. Reals keep a decimal
// point so they read back as reals; NaN and infinities become null; invalid
// UTF-8 inside strings becomes U+FFFD.
std::string toJson(const Value& value, bool pretty = false);

// Decimal text of a number: integral values without ".0" (3.0 -> "3"), others
// in the shortest form that reads back exactly.
std::string formatNumber(double d);

}  // namespace base
