#include "model/requestModel/TNEnvelope.h"

namespace TNEnvelope {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool textReadsTrue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i == text.size()) return false;
  char c = text[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

bool readsTrue(const base::Value& status) {
  switch (status.type()) {
    case base::Value::Type::Bool:
      return status.asBool();
    case base::Value::Type::Int:
      return status.asInt() != 0;
    case base::Value::Type::Real:
      return status.asDouble() != 0.0;
    case base::Value::Type::String:
      return textReadsTrue(status.asString());
    default:
      return false;
  }
}

bool succeeded(const base::Value& response) {
  const base::Value* status = response.isDict() ? response.find("status") : nullptr;
  return status && readsTrue(*status);
}

std::string failureMessage(const base::Value& response) {
  const base::Value* message = response.isDict() ? response.find("errorMsg") : nullptr;
  if (!message || message->isNull()) return kEnvelopeFailedMessage;
  return message->description();
}

}  // namespace TNEnvelope
