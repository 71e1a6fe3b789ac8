#pragma once
// The same questions asked of a parsed Value or of an element of a kept simdjson document, so
// that code reading an answer (the envelope, record filling) is written once for both.
#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/JsonScalar.h"
#include "base/Value.h"

namespace base::json {

using Element = simdjson::dom::element;

inline Scalar scalarOf(const Value& v) {
  Scalar s;
  s.type = v.type();
  switch (v.type()) {
    case Value::Type::Bool: s.boolean = v.asBool(); break;
    case Value::Type::Int: s.integer = v.asInt(); break;
    case Value::Type::Real: s.real = v.asDouble(); break;
    case Value::Type::String: s.text = v.asStringView(); break;
    default: break;
  }
  return s;
}

Scalar otherScalarOf(const Element& e);

// Texts, the common case, inline; a document's numbers read as a Value holds them.
inline Scalar scalarOf(const Element& e) {
  if (e.type() != simdjson::dom::element_type::STRING) return otherScalarOf(e);
  Scalar s;
  s.type = Value::Type::String;
  s.text = e.get_string().value_unsafe();
  return s;
}

inline bool isObject(const Value& v) { return v.isDict(); }
inline bool isObject(const Element& e) { return e.type() == simdjson::dom::element_type::OBJECT; }
inline bool isArray(const Value& v) { return v.isArray(); }
inline bool isArray(const Element& e) { return e.type() == simdjson::dom::element_type::ARRAY; }
inline bool isNull(const Value& v) { return v.isNull(); }
inline bool isNull(const Element& e) { return e.type() == simdjson::dom::element_type::NULL_VALUE; }

// Calls f(key, member) for each member of an object, in order; nothing for other values. A
// Value's object has merged repeated keys already (first place, last value); a document's has
// not: readers that must agree take the last of them.
template <class F>
void forEachMember(const Value& v, F&& f) {
  for (const auto& [key, member] : v.asDict()) f(std::string_view(key), member);
}
template <class F>
void forEachMember(const Element& e, F&& f) {
  simdjson::dom::object object;
  if (e.get_object().get(object) != simdjson::SUCCESS) return;
  for (simdjson::dom::key_value_pair member : object) f(member.key, member.value);
}

// Elements of an array (at least as many as there are, for very big document arrays); 0 for
// other values.
inline size_t elementCount(const Value& v) { return v.isArray() ? v.size() : 0; }
inline size_t elementCount(const Element& e) {
  simdjson::dom::array array;
  if (e.get_array().get(array) != simdjson::SUCCESS) return 0;
  return array.size() < 0xFFFFFF ? array.size() : array.number_of_slots();
}

// A document's object or array for a range-for, or nothing when the element is neither.
template <class Container>
struct Range {
  Container container;
  bool valid = false;
  typename Container::iterator begin() const { return valid ? container.begin() : typename Container::iterator(); }
  typename Container::iterator end() const { return valid ? container.end() : typename Container::iterator(); }
};

// The (key, member) pairs of an object, for a range-for with a structured binding: a Value's
// dict entries or a document object's pairs. Nothing for other values.
inline const Value::Dict& members(const Value& v) { return v.asDict(); }
inline Range<simdjson::dom::object> members(const Element& e) {
  Range<simdjson::dom::object> r;
  r.valid = e.get_object().get(r.container) == simdjson::SUCCESS;
  return r;
}

// The elements of an array, for a range-for; nothing for other values.
inline const Value::Array& elements(const Value& v) { return v.asArray(); }
inline Range<simdjson::dom::array> elements(const Element& e) {
  Range<simdjson::dom::array> r;
  r.valid = e.get_array().get(r.container) == simdjson::SUCCESS;
  return r;
}

// Calls f(element) for each element of an array, in order; nothing for other values.
template <class F>
void forEachElement(const Value& v, F&& f) {
  for (const Value& element : v.asArray()) f(element);
}
template <class F>
void forEachElement(const Element& e, F&& f) {
  simdjson::dom::array array;
  if (e.get_array().get(array) != simdjson::SUCCESS) return;
  for (Element element : array) f(element);
}

// A member found, held the way each source hands members out.
template <class Source>
struct Found;
template <>
struct Found<Value> {
  using type = const Value*;
  static type of(const Value& member) { return &member; }
};
template <>
struct Found<Element> {
  using type = std::optional<Element>;
  static type of(const Element& member) { return member; }
};

// The member under `key` (the last one, should it repeat), or nothing; nothing for non-objects.
inline const Value* member(const Value& v, std::string_view key) { return v.find(key); }
inline std::optional<Element> member(const Element& e, std::string_view key) {
  std::optional<Element> found;
  forEachMember(e, [&](std::string_view k, const Element& m) {
    if (k == key) found = m;
  });
  return found;
}

// The "%@" form: a text as itself, numbers as decimal text, booleans as 1/0, the rest as JSON.
inline std::string description(const Value& v) { return v.description(); }
std::string description(const Element& e);

}  // namespace base::json
