/*
 * Turns a document element into the readers' Scalar and gives the text a reader sees for an
 * element. Strings come as they are, and numbers and booleans go through numberText. Containers
 * and null are parsed back into a Value.
 */
#include "base/JsonSource.h"

#include "base/Json.h"

namespace base::json {

// Integers above INT64_MAX become reals, as in a Value.
Scalar otherScalarOf(const Element& e) {
  using T = simdjson::dom::element_type;
  Scalar s;
  switch (e.type()) {
    case T::STRING: return scalarOf(e);
    case T::INT64: s.type = Value::Type::Int, s.integer = e.get_int64().value_unsafe(); break;
    case T::UINT64: {
      // Building a Value decides the type. Above INT64_MAX it becomes Real, with integer left 0
      // and real holding its double.
      Value v(static_cast<unsigned long long>(e.get_uint64().value_unsafe()));
      s.type = v.type();
      s.integer = v.isInt() ? v.asInt() : 0;
      s.real = v.asDouble();
      break;
    }
    case T::DOUBLE: s.type = Value::Type::Real, s.real = e.get_double().value_unsafe(); break;
    case T::BOOL: s.type = Value::Type::Bool, s.boolean = e.get_bool().value_unsafe(); break;
    case T::ARRAY: s.type = Value::Type::Array; break;
    case T::OBJECT: s.type = Value::Type::Dict; break;
    case T::NULL_VALUE: break;
  }
  return s;
}

std::string numberText(const Scalar& s) {
  switch (s.type) {
    case Value::Type::Bool: return s.boolean ? "1" : "0";
    case Value::Type::Int: return std::to_string(s.integer);
    case Value::Type::Real: return formatNumber(s.real);
    default: return {};
  }
}

// Containers (rare here: an odd "errorMsg") go through a Value so the JSON text is the same.
std::string description(const Element& e) {
  Scalar s = scalarOf(e);
  switch (s.type) {
    case Value::Type::String: return std::string(s.text);
    case Value::Type::Bool:
    case Value::Type::Int:
    case Value::Type::Real: return numberText(s);
    // simdjson::minify gives the element's compact JSON, so a container describes the same as a
    // Value parsed from the text.
    default: return parseJson(simdjson::minify(e)).value.description();
  }
}

}  // namespace base::json
