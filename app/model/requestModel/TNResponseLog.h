#pragma once
// The response line the request core writes to the log. A sign-in answer carries the session
// token under "sign", and an answer may echo what was typed: the line leaves out every "sign"
// member, every member whose name contains "password" (any case), and every text equal to a
// password sent in the form, at any depth. Everything else is logged in the "%@" form.
//
// When nothing has to be left out of an object or array answer, its JSON text as received is
// the line (if it is one line): re-encoding a long feed answer would cost more than the rest of
// the call. `receivedText` must be the text `response` was decoded from.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace base {
class JsonDocument;
}

namespace TNResponseLog {

using Form = std::vector<std::pair<std::string, std::string>>;

base::Value redacted(const base::Value& response, const Form& sentForm);
std::string line(const base::Value& response, const Form& sentForm, std::string_view receivedText = {});
// The same line; when it is the received text, that text's buffer becomes the line (no copy).
std::string lineTakingText(const base::Value& response, const Form& sentForm, std::string&& receivedText);
// The same for an answer kept as a document: its Value is built only when the received text
// cannot be the line (something may have to be left out, or the text spans lines).
std::string lineTakingText(const base::JsonDocument& response, const Form& sentForm, std::string&& receivedText);

}  // namespace TNResponseLog
