#pragma once
// A record's text field: absent, or a text, read like std::optional<std::string>.
//
// Filled from a parsed answer, a field points at the answer's own text instead of copying it:
// the record keeps the answer alive (one count for all its fields) and any copy taken out of
// the record counts for itself, so a copied text stays valid after the record is gone.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

class ItemText {
public:
  ItemText() noexcept = default;
  ItemText(std::nullopt_t) noexcept {}
  ItemText(std::string text) : value_(std::move(text)) {}
  ItemText(std::string_view text) : value_(text) {}
  ItemText(const char* text) : value_(std::string_view(text ? text : "")) {}
  ItemText(const std::optional<std::string>& text) : value_(text ? base::Value(*text) : base::Value()) {}
  // Copies always count (a move too: a field that does not count must never leave its record).
  ItemText(const ItemText& other) noexcept = default;
  ItemText& operator=(const ItemText& other) noexcept = default;

  bool has_value() const noexcept { return value_.isString(); }
  explicit operator bool() const noexcept { return has_value(); }
  const std::string& operator*() const { return value_.asString(); }
  const std::string* operator->() const { return &value_.asString(); }
  std::string_view view() const { return value_.asStringView(); }   // empty when absent
  std::string value_or(std::string_view fallback) const { return std::string(has_value() ? view() : fallback); }
  operator std::optional<std::string>() const;
  void reset() noexcept { value_ = base::Value(); }

  // Sets the field from a JSON scalar of a record's source: a text is shared with `source`
  // without a count (the record keeps `source` alive), a number or boolean becomes its decimal
  // text, anything else leaves the field as it was.
  void fillUnowned(const base::Value& source);

  friend bool operator==(const ItemText& a, const ItemText& b) {
    return a.has_value() == b.has_value() && a.view() == b.view();
  }
  friend bool operator==(const ItemText& a, std::string_view b) { return a.has_value() && a.view() == b; }
  friend bool operator==(const ItemText& a, const std::string& b) { return a == std::string_view(b); }
  friend bool operator==(const ItemText& a, const char* b) { return b && a == std::string_view(b); }
  friend bool operator==(const ItemText& a, std::nullopt_t) { return !a.has_value(); }

private:
  base::Value value_;   // a string, or null when absent
};

std::ostream& operator<<(std::ostream& out, const ItemText& text);   // the text, or "(null)"
