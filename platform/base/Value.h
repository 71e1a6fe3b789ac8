#pragma once
// An immutable JSON/property-list value. Copies share storage (an atomically
// reference-counted node), so values travel between threads cheaply. A parsed
// document keeps its nodes in one arena; any value taken out of it (by copy)
// keeps the whole document alive.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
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

  Value() noexcept : type_(Type::Null), int_(0) {}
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
  Value(const Value& other) noexcept : type_(other.type_), int_(other.int_) {
    if (type_ >= Type::String) retain();
  }
  Value(Value&& other) noexcept : type_(other.type_), borrowed_(other.borrowed_), int_(other.int_) {
    other.type_ = Type::Null;
    other.borrowed_ = false;
  }
  Value& operator=(const Value& other) noexcept;
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      release();
      type_ = other.type_;
      borrowed_ = other.borrowed_;
      int_ = other.int_;
      other.type_ = Type::Null;
      other.borrowed_ = false;
    }
    return *this;
  }
  ~Value() { release(); }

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
  std::string_view asStringView() const;   // the same text without making a std::string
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

  // A copy of `v` that takes no count: for holders that keep `v` (or the document around it)
  // alive themselves for as long as they keep this copy, and never hand it out by move. Copying
  // the result gives an ordinary counted value.
  static Value unowned(const Value& v) noexcept {
    Value out;
    out.type_ = v.type_;
    out.int_ = v.int_;
    out.borrowed_ = v.type_ >= Type::String;
    return out;
  }

private:
  friend class ValueArenaBuilder;
  struct Node;
  struct StringNode;
  struct ArenaStringNode;
  struct ArrayNode;
  struct DictNode;
  Value(Type type, Node* node, bool borrowed) noexcept : type_(type), borrowed_(borrowed), node_(node) {}
  void retain() const noexcept;
  // Scalars and children inside a document own nothing: the common case stays inline.
  void release() noexcept {
    if (type_ >= Type::String && !borrowed_) releaseNode();
  }
  void releaseNode() noexcept;
  const char* cString() const;   // a string's text, NUL-terminated
  static void destroyNode(Node* node) noexcept;

  Type type_;
  bool borrowed_ = false;   // a child inside an arena: owned by the arena, not counted
  union {
    bool bool_;
    int64_t int_;
    double real_;
    Node* node_;
  };
};

// Insertion-ordered string -> Value map. Small maps search linearly; large
// ones keep a hash index beside the entries.
class Value::Dict {
public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = std::pmr::vector<Entry>::const_iterator;

  Dict();
  explicit Dict(std::pmr::memory_resource* resource);
  Dict(std::initializer_list<Entry> entries);
  Dict(const Dict& other);
  Dict(Dict&& other) noexcept;
  Dict& operator=(const Dict& other);
  Dict& operator=(Dict&& other) noexcept;
  ~Dict();

  void reserve(size_t n) { entries_.reserve(n); }
  void set(std::string key, Value v);   // replaces an existing key in place
  void append(std::string_view key, Value&& v);   // the caller knows `key` is not present yet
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
  friend class ValueArenaBuilder;
  struct Index;
  static constexpr size_t kIndexThreshold = 24;
  ptrdiff_t indexOf(std::string_view key) const;
  void rebuildIndex();

  std::pmr::vector<Entry> entries_;
  std::unique_ptr<Index> index_;   // key -> position, only for large dicts
};

// Builds the values of one parsed document inside a shared arena (used by the
// JSON reader; its inline parts live in ValueNodes.h). Values it hands out are
// borrowed until finish() adopts the root.
class ValueArenaBuilder {
public:
  // `textBase` is the decoder's buffer of unescaped texts: string values are
  // kept as offsets into it and finish() copies the used part in one go.
  ValueArenaBuilder(size_t sizeHint, const char* textBase);
  ~ValueArenaBuilder();
  ValueArenaBuilder(const ValueArenaBuilder&) = delete;
  ValueArenaBuilder& operator=(const ValueArenaBuilder&) = delete;

  // `s` lies in the text buffer and is followed there by a NUL byte.
  inline Value text(std::string_view s);
  inline Value::Array& array(size_t reserve, Value* out);
  inline Value::Dict& dict(size_t reserve, Value* out);
  // append() does not look for `key`: the caller checks possible repeats with existing().
  static inline Value* append(Value::Dict& d, std::string_view key);   // the new entry's value
  static Value* existing(Value::Dict& d, std::string_view key);
  void seal(const Value& dict, size_t longestKey);   // after the last append to the dict made by dict()
  // The text buffer itself (`capacity` bytes) may be kept instead of a copy of its used part
  // when not much of it would be wasted; adoptTexts() takes it (the caller needs a new one).
  bool worthAdoptingTexts(size_t capacity) const;
  void adoptTexts(std::unique_ptr<uint8_t[]> buffer);
  Value finish(Value&& root);   // the returned value owns the arena

  struct Arena;

private:
  Arena* arena_;
  const char* textBase_;
  size_t textEnd_ = 0;   // bytes of the text buffer in use
};

}  // namespace base
