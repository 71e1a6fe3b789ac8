#pragma once
// The JSON reader's parts shared with JsonDocument (private to the base library).
#include <simdjson.h>

#include <string>
#include <string_view>

namespace base {

std::string jsonErrorText(simdjson::error_code code);
// Parses with this thread's parser into `doc` (which keeps its buffers when big enough).
simdjson::error_code parseIntoDocument(simdjson::dom::document& doc, std::string_view text, bool padded,
                                       simdjson::dom::element* root);

}  // namespace base
