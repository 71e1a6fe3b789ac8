#include "model/ItemModel/ItemText.h"

#include <ostream>

ItemText::operator std::optional<std::string>() const {
  if (!has_value()) return std::nullopt;
  return std::string(view());
}

void ItemText::fillUnowned(const base::Value& source) {
  switch (source.type()) {
    case base::Value::Type::String:
      value_ = base::Value::unowned(source);
      break;
    case base::Value::Type::Bool:
    case base::Value::Type::Int:
    case base::Value::Type::Real:
      value_ = base::Value(source.description());
      break;
    default:
      break;
  }
}

std::ostream& operator<<(std::ostream& out, const ItemText& text) {
  return text ? out << text.view() : out << "(null)";
}
