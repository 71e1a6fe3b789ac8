/*
 * Reads the service envelope the same way from a base::Value and from a simdjson element. Each
 * public pair forwards to one template that reaches "status" or "errorMsg" through base::json, so
 * both forms follow identical rules.
 */
#include "model/requestModel/TNEnvelope.h"

#include "base/JsonSource.h"

namespace TNEnvelope {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool scalarReadsTrue(const base::json::Scalar& status) {
  switch (status.type) {
    case base::Value::Type::Bool:
      return status.boolean;
    case base::Value::Type::Int:
      return status.integer != 0;
    case base::Value::Type::Real:
      return status.real != 0.0;
    case base::Value::Type::String:
      return textReadsTrue(status.text);
    default:
      return false;
  }
}

template <class Source>
bool succeededIn(const Source& response) {
  // A non-object answer, a missing key or a non-scalar status all read as not succeeded.
  auto status = base::json::member(response, "status");   // nothing unless an object holds it
  return status && scalarReadsTrue(base::json::scalarOf(*status));
}

template <class Source>
std::string failureMessageOf(const Source& response) {
  auto message = base::json::member(response, "errorMsg");
  // An absent key and a JSON null both give the fixed text; any other value, including "" or 0, is
  // shown through its description.
  if (!message || base::json::isNull(*message)) return kEnvelopeFailedMessage;
  return base::json::description(*message);
}

}  // namespace

// Worked examples: " -007x" skips the space, the sign and two zeros and stops at '7', so it is
// true; "0", "+" and "" run out of characters, so they are false; "0x1" stops at 'x', so it is
// false.
bool textReadsTrue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i == text.size()) return false;
  char c = text[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

bool readsTrue(const base::Value& status) { return scalarReadsTrue(base::json::scalarOf(status)); }
bool readsTrue(const simdjson::dom::element& status) { return scalarReadsTrue(base::json::scalarOf(status)); }

bool succeeded(const base::Value& response) { return succeededIn(response); }
bool succeeded(const simdjson::dom::element& response) { return succeededIn(response); }

std::string failureMessage(const base::Value& response) { return failureMessageOf(response); }
std::string failureMessage(const simdjson::dom::element& response) { return failureMessageOf(response); }

}  // namespace TNEnvelope
