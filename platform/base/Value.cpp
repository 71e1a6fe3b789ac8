#include "base/Value.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/Json.h"
#include "base/ValueNodes.h"

namespace base {

namespace {
const std::string kEmptyString;
const Value::Array kEmptyArray;
}  // namespace

Value::Value(unsigned long i) noexcept : Value(static_cast<unsigned long long>(i)) {}
Value::Value(unsigned long long i) noexcept {
  if (i <= static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())) {
    type_ = Type::Int;
    int_ = static_cast<int64_t>(i);
  } else {
    type_ = Type::Real;
    real_ = static_cast<double>(i);
  }
}
Value::Value(std::string s) : type_(Type::String), node_(new StringNode(std::move(s))) {}
Value::Value(const char* s) : Value(std::string(s ? s : "")) {}
Value::Value(std::string_view s) : Value(std::string(s)) {}
Value::Value(Array a) : type_(Type::Array), node_(new ArrayNode(std::move(a))) {}
Value::Value(Dict d) : type_(Type::Dict), node_(new DictNode(std::move(d))) {}

Value& Value::operator=(const Value& other) noexcept {
  if (this != &other) {
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void Value::retain() const noexcept {
  if (node_->arena) {
    node_->arena->refs.fetch_add(1, std::memory_order_relaxed);
  } else {
    node_->refs.fetch_add(1, std::memory_order_relaxed);
  }
}

void Value::releaseNode() noexcept {
  if (ValueArenaBuilder::Arena* arena = node_->arena) {
    if (arena->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete arena;
  } else if (node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    destroyNode(node_);
  }
  type_ = Type::Null;
}

void Value::destroyNode(Node* node) noexcept {
  bool inArena = node->arena != nullptr;
  switch (node->kind) {
    case Type::String:
      // Texts of a document go with their arena; only heap strings get here.
      if (!node->lazyString) destroy(static_cast<StringNode*>(node), inArena);
      break;
    case Type::Array: destroy(static_cast<ArrayNode*>(node), inArena); break;
    case Type::Dict: destroy(static_cast<DictNode*>(node), inArena); break;
    default: break;
  }
}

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
  if (end == begin || std::isnan(d)) return false;
  *out = d;
  return true;
}
bool leadingInteger(const char* begin, int64_t* out) {
  char* end = nullptr;
  long long v = std::strtoll(begin, &end, 10);
  if (end == begin) return false;
  *out = v;
  return true;
}
int64_t clampToInt(double d) {
  if (std::isnan(d)) return 0;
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
      size_t i = s.find_first_not_of(" \t\n\r");
      if (i == std::string_view::npos) return fallback;
      char c = s[i];
      if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
      if (c == 'N' || c == 'n' || c == 'F' || c == 'f') return false;
      double d = 0;
      return leadingNumber(cString(), &d) ? d != 0 : fallback;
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
      return leadingInteger(cString(), &v) ? v : fallback;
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
      return leadingNumber(cString(), &d) ? d : fallback;
    }
    default: return fallback;
  }
}

const std::string& Value::ArenaStringNode::materialize() const {
  Made* m = made.load(std::memory_order_acquire);
  if (m) return m->str;
  auto* fresh = new Made{std::string(view())};
  // Another thread may have won the race; keep the first one published.
  if (!made.compare_exchange_strong(m, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
    delete fresh;
    return m->str;
  }
  auto& list = arena->made;
  fresh->next = list.load(std::memory_order_relaxed);
  while (!list.compare_exchange_weak(fresh->next, fresh, std::memory_order_release, std::memory_order_relaxed)) {
  }
  return fresh->str;
}

// Texts of a document are NUL-terminated in place; others are std::strings.
const char* Value::cString() const {
  if (node_->lazyString) return static_cast<const ArenaStringNode*>(node_)->data();
  return static_cast<const StringNode*>(node_)->str.c_str();
}

const std::string& Value::asString() const {
  if (type_ != Type::String) return kEmptyString;
  if (node_->lazyString) return static_cast<const ArenaStringNode*>(node_)->materialize();
  return static_cast<const StringNode*>(node_)->str;
}

std::string_view Value::asStringView() const {
  if (type_ != Type::String) return {};
  if (node_->lazyString) return static_cast<const ArenaStringNode*>(node_)->view();
  return static_cast<const StringNode*>(node_)->str;
}
const Value::Array& Value::asArray() const {
  return type_ == Type::Array ? static_cast<const ArrayNode*>(node_)->arr : kEmptyArray;
}
const Value::Dict& Value::asDict() const {
  return type_ == Type::Dict ? static_cast<const DictNode*>(node_)->dict : Dict::empty_dict();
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
    case Type::Bool: return bool_ ? "1" : "0";
    case Type::Int: return std::to_string(int_);
    case Type::Real: return formatNumber(real_);
    default: return toJson(*this);
  }
}

bool Value::operator==(const Value& other) const {
  if (isNumber() && other.isNumber()) {
    if (isInt() && other.isInt()) return int_ == other.int_;
    return asDouble() == other.asDouble();
  }
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return bool_ == other.bool_;
    case Type::String: return node_ == other.node_ || asStringView() == other.asStringView();
    case Type::Array: return node_ == other.node_ || asArray() == other.asArray();
    case Type::Dict: return node_ == other.node_ || asDict() == other.asDict();
    default: return false;
  }
}

}  // namespace base
