#pragma once
// A record's text field: absent, or a text, read like std::optional<std::string>.
//
// Filled from a parsed answer, a field points at the answer's own text instead of copying it:
// the record's holder keeps the answer alive (one count for all its fields) and any copy taken
// out of the record counts for itself, so a copied text stays valid after the record is gone.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/JsonScalar.h"
#include "model/ItemModel/TextOwner.h"

class ItemText {
public:
  ItemText() noexcept = default;
  ItemText(std::nullopt_t) noexcept {}
  ItemText(std::string text);
  ItemText(std::string_view text) : ItemText(std::string(text)) {}
  ItemText(const char* text) : ItemText(std::string(text ? text : "")) {}
  ItemText(const std::optional<std::string>& text) : ItemText(text ? ItemText(*text) : ItemText()) {}
  // Copies always count (a move too: a field that does not count must never leave its record).
  ItemText(const ItemText& other) noexcept
      : data_(other.data_), size_(other.size_), present_(other.present_), counted_(other.owner_ != nullptr),
        owner_(other.owner_) {
    if (owner_) owner_->retain();
  }
  ItemText& operator=(const ItemText& other) noexcept;
  ~ItemText() {
    if (counted_) owner_->release();
  }

  bool has_value() const noexcept { return present_; }
  explicit operator bool() const noexcept { return has_value(); }
  std::string_view operator*() const noexcept { return view(); }
  // field->size() and the like read the text's view.
  struct Arrow {
    std::string_view text;
    const std::string_view* operator->() const noexcept { return &text; }
  };
  Arrow operator->() const noexcept { return {view()}; }
  std::string_view view() const noexcept { return {data_, size_}; }   // empty when absent
  std::string value_or(std::string_view fallback) const { return std::string(has_value() ? view() : fallback); }
  operator std::optional<std::string>() const;
  void reset() noexcept { *this = ItemText(); }

  // Sets the field from a JSON scalar of a record's source: a text is shared with `owner`
  // without a count (the record's holder keeps `owner` alive), a number or boolean becomes its
  // decimal text, anything else leaves the field as it was.
  void fillUnowned(const base::json::Scalar& source, const TextOwner& owner) {
    if (source.type == base::Value::Type::String) {
      if (counted_) owner_->release();
      data_ = source.text.data();
      size_ = static_cast<uint32_t>(source.text.size());
      present_ = true;
      counted_ = false;   // a copy of the field counts
      owner_ = &owner;
    } else {
      fillNumber(source);
    }
  }

  friend bool operator==(const ItemText& a, const ItemText& b) {
    return a.has_value() == b.has_value() && a.view() == b.view();
  }
  friend bool operator==(const ItemText& a, std::string_view b) { return a.has_value() && a.view() == b; }
  friend bool operator==(const ItemText& a, const std::string& b) { return a == std::string_view(b); }
  friend bool operator==(const ItemText& a, const char* b) { return b && a == std::string_view(b); }
  friend bool operator==(const ItemText& a, std::nullopt_t) { return !a.has_value(); }

private:
  void swapFields(ItemText& other) noexcept;
  void fillNumber(const base::json::Scalar& source);

  const char* data_ = nullptr;
  uint32_t size_ = 0;   // answers are far below 4 GB
  bool present_ = false;
  bool counted_ = false;               // holds a count on owner_
  const TextOwner* owner_ = nullptr;   // keeps data_ alive; null when absent
};

std::ostream& operator<<(std::ostream& out, const ItemText& text);   // the text, or "(null)"
