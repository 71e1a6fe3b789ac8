#pragma once
// The service's answer envelope: "status" says whether the call succeeded, "errorMsg" why not.
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace simdjson::dom {
class element;
}

// Each reading is the same for an answer decoded as a Value and for one kept as a document.
namespace TNEnvelope {

// Boolean reading of "status": numbers and booleans are true when non-zero; a text is true
// when, after leading white space, an optional "+" or "-" and any leading zeros, its next
// character is Y, y, T, t or a digit 1-9 (the rest is ignored). Everything else -- null
// included -- is false.
bool readsTrue(const base::Value& status);
bool readsTrue(const simdjson::dom::element& status);
bool textReadsTrue(std::string_view text);

// True when the answer is a JSON object whose "status" reads true.
bool succeeded(const base::Value& response);
bool succeeded(const simdjson::dom::element& response);

// The message for a refused envelope: "errorMsg" when present and not null (a non-text value
// in its "%@" form), otherwise "网络出错了".
std::string failureMessage(const base::Value& response);
std::string failureMessage(const simdjson::dom::element& response);

inline constexpr const char* kEnvelopeFailedMessage = "网络出错了";
inline constexpr const char* kExchangeFailedMessage = "网络错误!";

}  // namespace TNEnvelope
