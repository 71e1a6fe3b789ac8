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

void fill(const base::Value& dict, std::string_view key, std::optional<std::string>& field) {
  const base::Value* value = dict.find(key);
  if (!value) return;
  if (auto text = textOf(*value)) field = std::move(*text);
}

}  // namespace JsonText
