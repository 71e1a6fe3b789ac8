#pragma once
// A JSON scalar as readers of an answer see it, whatever the answer was decoded into
// (base/JsonSource.h makes one from a Value or from a kept document's element).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base::json {

// A scalar as the readers see it; containers and null read as their type only.
struct Scalar {
  Value::Type type = Value::Type::Null;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  std::string_view text;
};

// The "%@" text of a number or boolean (as Value::description): 1/0, decimal integers, reals
// in their shortest exact form.
std::string numberText(const Scalar& s);

}  // namespace base::json
