#pragma once
// An immutable JSON/property-list value. Copies share storage (a std::shared_ptr
// to the string, array or dict), so values travel between threads cheaply, and a
// value taken out of a document keeps only its own part alive.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

class Value {
public:
  enum class Type : uint8_t { Null, Bool, Int, Real, String, Array, Dict };
  using Array = std::vector<Value>;
  class Dict;

  Value() noexcept : int_(0) {}
  Value(bool b) noexcept : type_(Type::Bool), bool_(b) {}
  Value(int i) noexcept : type_(Type::Int), int_(i) {}
  Value(int64_t i) noexcept : type_(Type::Int), int_(i) {}
  Value(long long i) noexcept : type_(Type::Int), int_(static_cast<int64_t>(i)) {}
  Value(unsigned i) noexcept : type_(Type::Int), int_(i) {}
  Value(unsigned long i) noexcept;       // above INT64_MAX becomes a real
  Value(unsigned long long i) noexcept;
  Value(float d) noexcept : type_(Type::Real), real_(d) {}
  Value(double d) noexcept : type_(Type::Real), real_(d) {}
  Value(std::string s);
  Value(const char* s);
  Value(std::string_view s);
  Value(Array a);
  Value(Dict d);
  Value(const Value& other) noexcept = default;
  Value(Value&& other) noexcept : type_(other.type_), int_(other.int_), node_(std::move(other.node_)) {
    other.type_ = Type::Null;
  }
  Value& operator=(const Value& other) noexcept = default;
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      type_ = other.type_;
      int_ = other.int_;
      node_ = std::move(other.node_);
      other.type_ = Type::Null;
    }
    return *this;
  }
  ~Value() = default;

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isNumber() const { return type_ == Type::Int || type_ == Type::Real; }
  bool isInt() const { return type_ == Type::Int; }
  bool isReal() const { return type_ == Type::Real; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isDict() const { return type_ == Type::Dict; }

  // Numbers convert to each other; a string holding a leading number (the
  // service sends most scalars as text) converts too; otherwise `fallback`.
  bool asBool(bool fallback = false) const;
  int64_t asInt(int64_t fallback = 0) const;
  double asDouble(double fallback = 0) const;
  const std::string& asString() const;
  std::string_view asStringView() const { return asString(); }
  const Array& asArray() const;
  const Dict& asDict() const;

  const Value* find(std::string_view key) const;
  const Value& operator[](std::string_view key) const;
  const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  const Value& operator[](size_t index) const;
  const Value& operator[](int index) const;
  size_t size() const;  // elements of an array or dict, else 0

  // The platform's "%@": a string as itself, numbers as decimal text, bools as 1/0, the rest as JSON.
  std::string description() const;
  bool operator==(const Value& other) const;

  static const Value& null();

private:
  struct Node;   // a string, an array or a dict, shared by copies

  Type type_ = Type::Null;
  union {
    bool bool_;
    int64_t int_;
    double real_;
  };
  std::shared_ptr<const Node> node_;
};

// Insertion-ordered string -> Value map. Small maps search linearly; large
// ones keep a hash index beside the entries.
class Value::Dict {
public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = std::vector<Entry>::const_iterator;

  Dict();
  Dict(std::initializer_list<Entry> entries);
  Dict(const Dict& other);
  Dict(Dict&& other) noexcept;
  Dict& operator=(const Dict& other);
  Dict& operator=(Dict&& other) noexcept;
  ~Dict();

  void reserve(size_t n) { entries_.reserve(n); }
  void set(std::string key, Value v);   // replaces an existing key in place
  bool erase(std::string_view key);
  const Value* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  bool operator==(const Dict& other) const;

  static const Dict& empty_dict();

private:
  struct Index;
  static constexpr size_t kIndexThreshold = 24;
  ptrdiff_t indexOf(std::string_view key) const;
  void rebuildIndex();

  std::vector<Entry> entries_;
  std::unique_ptr<Index> index_;   // key -> position, only for large dicts
};

}  // namespace base
