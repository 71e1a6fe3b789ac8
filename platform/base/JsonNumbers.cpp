/*
 * Finds the numbers in a JSON text that must keep their own text, walking the whole document with
 * simdjson's on-demand reader. It can then rewrite the text with those numbers in quotes. For each
 * number token, classify checks whether its parsed value prints back identically. An unreadable
 * token becomes an error only when its grammar is malformed.
 */
#include "base/JsonNumbers.h"

#include <string>
#include <utility>

#include "base/Json.h"
#include "base/JsonPadding.h"

namespace base {

namespace {

using simdjson::error_code;
namespace od = simdjson::ondemand;

std::string_view trimmed(std::string_view token) {
  while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r')) {
    token.remove_suffix(1);
  }
  return token;
}

// Whether `token` follows JSON's number grammar, -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?.
// simdjson gives the same error for a malformed number and for a well-formed one too big or too
// small for a double, so the grammar tells them apart.
bool wellFormedNumber(std::string_view token) {
  size_t i = 0;
  auto skip = [&](std::string_view chars) {   // the next character, when it is one of `chars`
    const bool next = i < token.size() && chars.find(token[i]) != std::string_view::npos;
    i += next;
    return next;
  };
  auto digits = [&] {
    const size_t from = i;
    while (skip("0123456789")) {}
    return i > from;
  };
  skip("-");
  // A leading 0 stands alone: "012" stops after the 0 and fails the final length check, while
  // "-0.5" passes.
  if (!skip("0") && !digits()) return false;
  if (skip(".") && !digits()) return false;
  if (skip("eE")) {
    skip("+-");
    if (!digits()) return false;
  }
  return i == token.size();
}

// Whether the number, read as the Value it would become, prints back as the text it came as.
// A number that no machine type holds is not an error here: it is kept as text.
template <class Number>
error_code classify(Number& number, std::string_view token, std::vector<std::string_view>& asText) {
  od::number_type type;
  if (error_code code = number.get_number_type().get(type)) return code;
  bool keeps = false;
  bool readable = false;
  if (type == od::number_type::signed_integer) {
    int64_t i;
    readable = number.get_int64().get(i) == simdjson::SUCCESS;
    // A signed integer stays an Int only when to_string reproduces its token exactly, as "12"
    // does.
    keeps = readable && std::to_string(i) == token;
  } else {
    double d;
    readable = number.get_double().get(d) == simdjson::SUCCESS;
    // Every other number is read as a double, but only a floating-point token can stay a Real. For
    // example, 18446744073709551615 reads but goes to text, and "0.10" prints as "0.1", so it goes
    // to text too.
    keeps = readable && type == od::number_type::floating_point_number && formatNumber(d) == token;
  }
  // An unreadable token that fits the grammar, such as 1e400, is only out of range and is kept as
  // text; one that does not fit is a real error.
  if (!readable && !wellFormedNumber(token)) return simdjson::NUMBER_ERROR;
  if (!keeps) asText.push_back(token);
  return simdjson::SUCCESS;
}

error_code walk(od::value value, std::vector<std::string_view>& asText) {
  od::json_type type;
  if (error_code code = value.type().get(type)) return code;
  switch (type) {
    case od::json_type::array: {
      od::array array;
      if (error_code code = value.get_array().get(array)) return code;
      for (auto item : array) {
        od::value element;
        if (error_code code = std::move(item).get(element)) return code;
        if (error_code code = walk(element, asText)) return code;
      }
      return simdjson::SUCCESS;
    }
    case od::json_type::object: {
      od::object object;
      if (error_code code = value.get_object().get(object)) return code;
      for (auto member : object) {
        od::field field;
        if (error_code code = std::move(member).get(field)) return code;
        if (error_code code = walk(field.value(), asText)) return code;
      }
      return simdjson::SUCCESS;
    }
    case od::json_type::number: return classify(value, trimmed(value.raw_json_token()), asText);
    default: return simdjson::SUCCESS;
  }
}

}  // namespace

error_code JsonNumbers::findNumbersKeptAsText(simdjson::padded_string_view text, std::vector<std::string_view>& asText) {
  asText.clear();
  // Reallocates only when the text outgrows the capacity or the depth limit differs, so buffers
  // are reused between calls and nesting limits match parseJson.
  if (parser_.capacity() < text.size() || parser_.max_depth() != kMaxJsonDepth) {
    if (error_code code = parser_.allocate(text.size(), kMaxJsonDepth)) return code;
  }
  od::document doc;
  if (error_code code = parser_.iterate(text).get(doc)) return code;
  bool scalar;
  if (error_code code = doc.is_scalar().get(scalar)) return code;
  // The on-demand reader cannot take a scalar document as a value, so a lone number is classified
  // straight from the document below.
  if (!scalar) {
    od::value root;
    if (error_code code = doc.get_value().get(root)) return code;
    return walk(root, asText);
  }
  od::json_type type;
  if (error_code code = doc.type().get(type)) return code;
  if (type != od::json_type::number) return simdjson::SUCCESS;
  std::string_view token;
  if (error_code code = doc.raw_json_token().get(token)) return code;
  return classify(doc, trimmed(token), asText);
}

std::string JsonNumbers::quoted(std::string_view text, const std::vector<std::string_view>& asText) {
  std::string out;
  out.reserve(text.size() + 2 * asText.size() + kJsonPadding);
  const char* at = text.data();
  for (std::string_view token : asText) {
    // Tokens are views into text, in order, so each copy runs from the end of the last token to
    // the start of this one: [1E+2] becomes ["1E+2"].
    out.append(at, token.data());
    out += '"';
    out += token;
    out += '"';
    at = token.data() + token.size();
  }
  out.append(at, text.data() + text.size());
  return out;
}

void JsonNumbers::shrink(size_t keep) {
  if (parser_.capacity() > keep) parser_ = od::parser();
}

}  // namespace base
