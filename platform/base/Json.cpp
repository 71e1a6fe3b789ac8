#include "base/Json.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/ValueNodes.h"

namespace base {

namespace {

// simdjson reads up to SIMDJSON_PADDING bytes past the input, so every parse
// copies into a per-thread padded buffer that is reused between calls.
struct ThreadParser {
  simdjson::dom::parser parser;
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;

  ThreadParser() { reset(); }

  // On failure parse() allocates again itself (with the default depth), so log nothing here.
  void reset() {
    simdjson::error_code code = parser.allocate(64 * 1024, kMaxJsonDepth);
    (void)code;
  }

  const char* pad(std::string_view text) {
    size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (need > capacity) {
      capacity = std::max(need, capacity * 2);
      buffer.reset(new char[capacity]);
    }
    std::memcpy(buffer.get(), text.data(), text.size());
    std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return buffer.get();
  }

  // Big one-off documents should not pin their memory for the thread's lifetime.
  void shrink() {
    constexpr size_t kKeep = 4 * 1024 * 1024;
    if (capacity > kKeep) {
      buffer.reset();
      capacity = 0;
    }
    if (parser.capacity() > kKeep) reset();
  }
};

void convertArray(ValueArenaBuilder& b, simdjson::dom::array arr, Value* out);
void convertObject(ValueArenaBuilder& b, simdjson::dom::object obj, Value* out);

// Inlined into the container loops: most elements are texts and numbers.
[[gnu::always_inline]] inline void convert(ValueArenaBuilder& b, simdjson::dom::element e, Value* out) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::STRING: *out = b.text(e.get_string().value_unsafe()); break;
    case element_type::INT64: *out = Value(e.get_int64().value_unsafe()); break;
    case element_type::OBJECT: convertObject(b, e.get_object().value_unsafe(), out); break;
    case element_type::ARRAY: convertArray(b, e.get_array().value_unsafe(), out); break;
    case element_type::UINT64: *out = Value(static_cast<unsigned long long>(e.get_uint64().value_unsafe())); break;
    case element_type::DOUBLE: *out = Value(e.get_double().value_unsafe()); break;
    case element_type::BOOL: *out = Value(e.get_bool().value_unsafe()); break;
    case element_type::NULL_VALUE: break;
  }
}

void convertArray(ValueArenaBuilder& b, simdjson::dom::array arr, Value* out) {
  Value::Array& items = b.array(arr.size(), out);
  for (simdjson::dom::element child : arr) convert(b, child, &items.emplace_back());
}

// One bit of 64 for a key: its length and first eight bytes. The decoder's
// text buffer is padded, so eight bytes can always be read.
uint64_t keyBit(std::string_view key) {
  uint64_t head = 0;
  std::memcpy(&head, key.data(), sizeof head);
  if (key.size() < sizeof head) head &= (uint64_t{1} << (8 * key.size())) - 1;
  return uint64_t{1} << (((head ^ key.size()) * 0x9E3779B97F4A7C15ull) >> 58);
}

// The sketch of the keys seen sends only possible repeats through the lookup;
// a repeated key keeps its first place and takes the last value. Values are
// decoded straight into their entry: the dict was reserved for every field,
// so entries stay put.
void convertObject(ValueArenaBuilder& b, simdjson::dom::object obj, Value* out) {
  Value::Dict& dict = b.dict(obj.size(), out);
  uint64_t seen = 0;
  size_t longestKey = 0;
  for (simdjson::dom::key_value_pair field : obj) {
    std::string_view key = field.key;
    longestKey = std::max(longestKey, key.size());
    uint64_t bit = keyBit(key);
    Value* slot = (seen & bit) ? ValueArenaBuilder::existing(dict, key) : nullptr;
    if (slot) {
      *slot = Value();
    } else {
      seen |= bit;
      slot = ValueArenaBuilder::append(dict, key);
    }
    convert(b, field.value, slot);
  }
  b.seal(*out, longestKey);
}

// `padded`: the caller's buffer may be read SIMDJSON_PADDING bytes past the text.
JsonResult parse(std::string_view text, bool padded) {
  thread_local ThreadParser tp;
  JsonResult result;
  const char* input = padded ? text.data() : tp.pad(text);
  simdjson::dom::element root;
  simdjson::error_code code = tp.parser.parse(input, text.size(), false).get(root);
  if (code != simdjson::SUCCESS) {
    result.error = std::string("JSON: ") + simdjson::error_message(code);
  } else {
    // About four bytes of nodes per byte of text for typical answers.
    ValueArenaBuilder builder(text.size() * 4, reinterpret_cast<const char*>(tp.parser.doc.string_buf.get()));
    Value top;
    convert(builder, root, &top);
    result.value = builder.finish(std::move(top));
  }
  tp.shrink();
  return result;
}

}  // namespace

JsonResult parseJson(std::string_view text) { return parse(text, false); }
JsonResult parseJson(const char* text) { return parse(text ? std::string_view(text) : std::string_view(), false); }

// A std::string's spare capacity is allocated memory, so the decoder may read
// into it instead of copying the text.
JsonResult parseJson(const std::string& text) {
  return parse(text, text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING);
}

}  // namespace base
