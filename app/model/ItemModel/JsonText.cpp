/*
 * Turns one scalar into a record's text: a string is copied, a boolean or number takes its decimal
 * text, anything else gives nothing.
 */
#include "model/ItemModel/JsonText.h"

namespace JsonText {

std::optional<std::string> textOf(const base::json::Scalar& scalar) {
  switch (scalar.type) {
    case base::Value::Type::String: return std::string(scalar.text);
    case base::Value::Type::Bool:
    case base::Value::Type::Int:
    case base::Value::Type::Real: return base::json::numberText(scalar);
    default: return std::nullopt;
  }
}

}  // namespace JsonText
