/*
 * Holds ItemText's out-of-line parts: fields that own a copied text, copy assignment, conversion
 * to a plain optional string, number filling and printing.
 */
#include "model/ItemModel/ItemText.h"

#include <ostream>
#include <utility>


// The new owner starts with one count, and this field holds it (counted_), so the destructor frees
// the text once no copy shares it.
ItemText::ItemText(std::string text) {
  auto* owner = new TextOwnerOf<std::string>(std::move(text));
  data_ = owner->held.data();
  size_ = static_cast<uint32_t>(owner->held.size());
  present_ = true;
  counted_ = true;
  owner_ = owner;
}

ItemText& ItemText::operator=(const ItemText& other) noexcept {
  if (this != &other) {
    // The copy takes its own count; after the swap, its destructor releases the count this field
    // held before.
    ItemText copy(other);
    swapFields(copy);
  }
  return *this;
}

void ItemText::swapFields(ItemText& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(present_, other.present_);
  std::swap(counted_, other.counted_);
  std::swap(owner_, other.owner_);
}

ItemText::operator std::optional<std::string>() const {
  if (!has_value()) return std::nullopt;
  return std::string(view());
}

// Numbers and booleans become their decimal text; null, arrays and objects leave the field.
void ItemText::fillNumber(const base::json::Scalar& source) {
  switch (source.type) {
    case base::Value::Type::Bool:
    case base::Value::Type::Int:
    case base::Value::Type::Real: {
      ItemText text(base::json::numberText(source));
      // The swap hands the old contents to `text`, whose destructor releases any count they held.
      swapFields(text);
      break;
    }
    default:
      break;
  }
}

std::ostream& operator<<(std::ostream& out, const ItemText& text) {
  return text ? out << text.view() : out << "(null)";
}
