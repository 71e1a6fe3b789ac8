#include "base/Json.h"

#include <simdjson.h>

#include <string>
#include <utility>
#include <vector>

#include "base/JsonDocument.h"
#include "base/JsonInternal.h"
#include "base/JsonNumbers.h"

namespace base {

namespace {

// One parser per thread, reused between calls.
struct ThreadParser {
  simdjson::dom::parser parser;
  JsonNumbers numbers;
  std::vector<std::string_view> numbersAsText;

  ThreadParser() { reset(); }

  // On failure parse() allocates again itself (with the default depth), so log nothing here.
  void reset() {
    simdjson::error_code code = parser.allocate(64 * 1024, kMaxJsonDepth);
    (void)code;
  }

  // Big one-off documents should not pin their memory for the thread's lifetime.
  void shrink() {
    constexpr size_t kKeep = 4 * 1024 * 1024;
    if (parser.capacity() > kKeep) reset();
    numbers.shrink(kKeep);
  }

  // Parses into `doc`. Numbers whose text their value would not give back are read as texts
  // (base/JsonNumbers.h): when the document holds such numbers, or simdjson refused one, the
  // on-demand reader looks for them and the text is read again with those quoted.
  simdjson::error_code parseInto(simdjson::dom::document& doc, simdjson::padded_string_view input,
                                 simdjson::dom::element* root) {
    simdjson::error_code code = parser.parse_into_document(doc, input.data(), input.size(), false).get(*root);
    bool numberRefused = code == simdjson::NUMBER_ERROR || code == simdjson::NUMBER_OUT_OF_RANGE;
    if (!numberRefused && (code != simdjson::SUCCESS || !holdsNumbersToCheck(*root))) return code;
    if (numbers.findNumbersKeptAsText(input, numbersAsText) != simdjson::SUCCESS) return code;
    if (numbersAsText.empty()) return code;
    std::string quoted = JsonNumbers::quoted(input, numbersAsText);
    return parser.parse_into_document(doc, quoted.data(), quoted.size(), false).get(*root);
  }

  // Whether a number in the document may have been written other than its value prints. An
  // integer other than 0 has one spelling (-0 is the other 0); other numbers cannot tell.
  static bool holdsNumbersToCheck(simdjson::dom::element e) {
    using T = simdjson::dom::element_type;
    switch (e.type()) {
      case T::UINT64:
      case T::DOUBLE: return true;
      case T::INT64: return e.get_int64().value_unsafe() == 0;
      case T::ARRAY: {
        simdjson::dom::array array;
        if (e.get_array().get(array) != simdjson::SUCCESS) return false;
        for (simdjson::dom::element item : array) {
          if (holdsNumbersToCheck(item)) return true;
        }
        return false;
      }
      case T::OBJECT: {
        simdjson::dom::object object;
        if (e.get_object().get(object) != simdjson::SUCCESS) return false;
        for (simdjson::dom::key_value_pair member : object) {
          if (holdsNumbersToCheck(member.value)) return true;
        }
        return false;
      }
      default: return false;
    }
  }
};

thread_local ThreadParser tThreadParser;

// A repeated key keeps its first place and takes the last value (Dict::set).
Value convert(simdjson::dom::element e) {
  using T = simdjson::dom::element_type;
  switch (e.type()) {
    case T::STRING: return Value(e.get_string().value_unsafe());
    case T::INT64: return Value(e.get_int64().value_unsafe());
    case T::UINT64: return Value(static_cast<unsigned long long>(e.get_uint64().value_unsafe()));
    case T::DOUBLE: return Value(e.get_double().value_unsafe());
    case T::BOOL: return Value(e.get_bool().value_unsafe());
    case T::NULL_VALUE: return Value();
    case T::ARRAY: {
      simdjson::dom::array array;
      if (e.get_array().get(array) != simdjson::SUCCESS) return Value();
      Value::Array items;
      items.reserve(array.size());
      for (simdjson::dom::element item : array) items.push_back(convert(item));
      return Value(std::move(items));
    }
    case T::OBJECT: {
      simdjson::dom::object object;
      if (e.get_object().get(object) != simdjson::SUCCESS) return Value();
      Value::Dict dict;
      dict.reserve(object.size());
      for (simdjson::dom::key_value_pair member : object) dict.set(std::string(member.key), convert(member.value));
      return Value(std::move(dict));
    }
  }
  return Value();
}

JsonResult parse(std::string_view text, size_t capacity) {
  ThreadParser& tp = tThreadParser;
  simdjson::padded_string copy;
  JsonResult result;
  simdjson::dom::element root;
  simdjson::error_code code = tp.parseInto(tp.parser.doc, paddedInput(text, capacity, copy), &root);
  if (code != simdjson::SUCCESS) {
    result.error = jsonErrorText(code);
  } else {
    result.value = convert(root);
  }
  tp.shrink();
  return result;
}

}  // namespace

std::string jsonErrorText(simdjson::error_code code) { return std::string("JSON: ") + simdjson::error_message(code); }

simdjson::error_code parseIntoDocument(simdjson::dom::document& doc, simdjson::padded_string_view input,
                                       simdjson::dom::element* root) {
  ThreadParser& tp = tThreadParser;
  simdjson::error_code code = tp.parseInto(doc, input, root);
  tp.shrink();
  return code;
}

Value JsonDocument::toValue() const { return convert(root_); }

JsonResult parseJson(std::string_view text) { return parse(text, text.size()); }
JsonResult parseJson(const char* text) { return parseJson(text ? std::string_view(text) : std::string_view()); }
// A std::string's spare capacity is allocated memory, so the parser may read into it.
JsonResult parseJson(const std::string& text) { return parse(text, text.capacity()); }

}  // namespace base
