/*
 * Stores scalars inline in a union and strings, arrays and dicts in a shared, immutable Node, so
 * copies only share a pointer. The conversions read across types, including leading numbers in
 * text, and fall back to the caller's default instead of failing. Accessors and lookups on the
 * wrong type hand back shared empty objects or null(), so callers always get a valid reference.
 */
#include "base/Value.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <variant>

#include "base/Json.h"

namespace base {

namespace {
// Returned by reference when the type does not match, so they must outlive any caller.
const std::string kEmptyString;
const Value::Array kEmptyArray;
}  // namespace

Value::Value(unsigned long i) noexcept : Value(static_cast<unsigned long long>(i)) {}
Value::Value(unsigned long long i) noexcept {
  // Example: 2^63 exceeds INT64_MAX and is stored as the real 9.223372036854775808e18.
  if (i <= static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())) {
    type_ = Type::Int;
    int_ = static_cast<int64_t>(i);
  } else {
    type_ = Type::Real;
    real_ = static_cast<double>(i);
  }
}
struct Value::Node {
  std::variant<std::string, Array, Dict> held;
};

Value::Value(std::string s) : type_(Type::String), int_(0), node_(std::make_shared<Node>(Node{std::move(s)})) {}
// A null pointer becomes an empty string.
Value::Value(const char* s) : Value(std::string(s ? s : "")) {}
Value::Value(std::string_view s) : Value(std::string(s)) {}
Value::Value(Array a) : type_(Type::Array), int_(0), node_(std::make_shared<Node>(Node{std::move(a)})) {}
Value::Value(Dict d) : type_(Type::Dict), int_(0), node_(std::make_shared<Node>(Node{std::move(d)})) {}

// Index misses return this one static null.
const Value& Value::null() {
  static const Value kNull;
  return kNull;
}

namespace {
// Reads a leading decimal number the way the platform's text-to-number
// conversions do: leading spaces, optional sign, digits; garbage after is ignored.
bool leadingNumber(const char* begin, double* out) {
  char* end = nullptr;
  double d = std::strtod(begin, &end);
  // NaN text is rejected; strtod still accepts infinities such as "inf" or "1e999".
  if (end == begin || std::isnan(d)) return false;
  *out = d;
  return true;
}
bool leadingInteger(const char* begin, int64_t* out) {
  char* end = nullptr;
  // Base 10 only, so "0x10" reads as 0; strtoll clamps overflow to the int64 limits.
  long long v = std::strtoll(begin, &end, 10);
  if (end == begin) return false;
  *out = v;
  return true;
}
int64_t clampToInt(double d) {
  if (std::isnan(d)) return 0;
  // 2^63 and above, and -2^63 and below, are clamped instead of cast, since the cast would not
  // fit.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}
}  // namespace

bool Value::asBool(bool fallback) const {
  switch (type_) {
    case Type::Bool: return bool_;
    case Type::Int: return int_ != 0;
    case Type::Real: return real_ != 0;
    case Type::String: {
      std::string_view s = asStringView();
      // Only the first non-blank character decides: "yes" and "true" give true, "no" gives false,
      // "2.5" true, "0" false; blank text and "abc" give the fallback.
      size_t i = s.find_first_not_of(" \t\n\r");
      if (i == std::string_view::npos) return fallback;
      char c = s[i];
      if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
      if (c == 'N' || c == 'n' || c == 'F' || c == 'f') return false;
      double d = 0;
      return leadingNumber(asString().c_str(), &d) ? d != 0 : fallback;
    }
    default: return fallback;
  }
}

int64_t Value::asInt(int64_t fallback) const {
  switch (type_) {
    case Type::Bool: return bool_ ? 1 : 0;
    case Type::Int: return int_;
    case Type::Real: return clampToInt(real_);
    case Type::String: {
      int64_t v = 0;
      // strtoll stops at the dot, so "12.9" gives 12.
      return leadingInteger(asString().c_str(), &v) ? v : fallback;
    }
    default: return fallback;
  }
}

double Value::asDouble(double fallback) const {
  switch (type_) {
    case Type::Bool: return bool_ ? 1 : 0;
    case Type::Int: return static_cast<double>(int_);
    case Type::Real: return real_;
    case Type::String: {
      double d = 0;
      return leadingNumber(asString().c_str(), &d) ? d : fallback;
    }
    default: return fallback;
  }
}

const std::string& Value::asString() const {
  return type_ == Type::String ? std::get<std::string>(node_->held) : kEmptyString;
}
const Value::Array& Value::asArray() const {
  return type_ == Type::Array ? std::get<Array>(node_->held) : kEmptyArray;
}
const Value::Dict& Value::asDict() const {
  return type_ == Type::Dict ? std::get<Dict>(node_->held) : Dict::empty_dict();
}

const Value* Value::find(std::string_view key) const {
  return type_ == Type::Dict ? asDict().find(key) : nullptr;
}
const Value& Value::operator[](std::string_view key) const {
  const Value* v = find(key);
  return v ? *v : null();
}
const Value& Value::operator[](size_t index) const {
  const Array& a = asArray();
  return index < a.size() ? a[index] : null();
}
const Value& Value::operator[](int index) const {
  // A negative index reads as a miss and returns null.
  return index < 0 ? null() : (*this)[static_cast<size_t>(index)];
}
size_t Value::size() const {
  if (type_ == Type::Array) return asArray().size();
  if (type_ == Type::Dict) return asDict().size();
  return 0;
}

std::string Value::description() const {
  switch (type_) {
    case Type::String: return std::string(asStringView());
    // Bools print as 1/0, not true/false.
    case Type::Bool: return bool_ ? "1" : "0";
    case Type::Int: return std::to_string(int_);
    case Type::Real: return formatNumber(real_);
    default: return toJson(*this);
  }
}

bool Value::operator==(const Value& other) const {
  // Ints and reals compare by value, so Value(1) == Value(1.0); two ints compare exactly, which
  // keeps values above 2^53 distinct.
  if (isNumber() && other.isNumber()) {
    if (isInt() && other.isInt()) return int_ == other.int_;
    return asDouble() == other.asDouble();
  }
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return bool_ == other.bool_;
    // Copies that share one node are equal without comparing contents.
    case Type::String: return node_ == other.node_ || asStringView() == other.asStringView();
    case Type::Array: return node_ == other.node_ || asArray() == other.asArray();
    case Type::Dict: return node_ == other.node_ || asDict() == other.asDict();
    default: return false;
  }
}

}  // namespace base
