#pragma once
// The JSON reader's parts shared with JsonDocument (private to the base library).
#include <simdjson.h>

#include <string>
#include <string_view>

#include "base/JsonPadding.h"

namespace base {

static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING, "the reader's padding");

// `text` as the parser reads it: in place when its allocation (`capacity` bytes) leaves room for
// the padding, otherwise copied into `copy`.
inline simdjson::padded_string_view paddedInput(std::string_view text, size_t capacity,
                                                simdjson::padded_string& copy) {
  simdjson::padded_string_view view(text, capacity);
  if (view.padding() >= simdjson::SIMDJSON_PADDING) return view;
  copy = simdjson::padded_string(text);
  return copy;
}

std::string jsonErrorText(simdjson::error_code code);
// Parses with this thread's parser into `doc` (which keeps its buffers when big enough).
simdjson::error_code parseIntoDocument(simdjson::dom::document& doc, simdjson::padded_string_view input,
                                       simdjson::dom::element* root);

}  // namespace base
