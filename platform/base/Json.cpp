#include "base/Json.h"

#include <simdjson.h>

#include <cstring>
#include <memory>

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

Value convert(ValueArenaBuilder& b, simdjson::dom::element e);

Value convertArray(ValueArenaBuilder& b, simdjson::dom::array arr) {
  Value::Array out;
  out.reserve(arr.size());
  for (simdjson::dom::element child : arr) out.push_back(convert(b, child));
  return b.array(std::move(out));
}

Value convertObject(ValueArenaBuilder& b, simdjson::dom::object obj) {
  Value::Dict out = b.newDict(obj.size());
  // Duplicate keys are rare: a 64-bit sketch of (length, first, last byte)
  // sends only possible repeats through the slower replacing set().
  uint64_t seen = 0;
  for (simdjson::dom::key_value_pair field : obj) {
    std::string_view key = field.key;
    unsigned h = key.empty() ? 0 : (static_cast<unsigned char>(key.front()) * 7u + static_cast<unsigned char>(key.back()));
    uint64_t bit = uint64_t{1} << ((h + key.size() * 13u) & 63u);
    if (seen & bit) {
      out.set(std::string(key), convert(b, field.value));
    } else {
      seen |= bit;
      out.append(key, convert(b, field.value));
    }
  }
  return b.dict(std::move(out));
}

Value convert(ValueArenaBuilder& b, simdjson::dom::element e) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::ARRAY: return convertArray(b, e.get_array().value_unsafe());
    case element_type::OBJECT: return convertObject(b, e.get_object().value_unsafe());
    case element_type::INT64: return Value(e.get_int64().value_unsafe());
    case element_type::UINT64: return Value(static_cast<unsigned long long>(e.get_uint64().value_unsafe()));
    case element_type::DOUBLE: return Value(e.get_double().value_unsafe());
    case element_type::STRING: return b.string(e.get_string().value_unsafe());
    case element_type::BOOL: return Value(e.get_bool().value_unsafe());
    case element_type::NULL_VALUE: return Value();
  }
  return Value();
}

}  // namespace

JsonResult parseJson(std::string_view text) {
  thread_local ThreadParser tp;
  JsonResult result;
  const char* padded = tp.pad(text);
  simdjson::dom::element root;
  simdjson::error_code code = tp.parser.parse(padded, text.size(), false).get(root);
  if (code != simdjson::SUCCESS) {
    result.error = std::string("JSON: ") + simdjson::error_message(code);
  } else {
    ValueArenaBuilder builder(text.size() * 3);
    result.value = builder.finish(convert(builder, root));
  }
  tp.shrink();
  return result;
}

}  // namespace base
