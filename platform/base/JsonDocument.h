#pragma once
// A JSON document kept as simdjson's DOM, for readers that take what they need straight from it
// (a record list borrowing its texts) instead of building Values. The document is immutable
// and shared: whoever borrows from it holds a count. A released document keeps its buffers for
// the next parse, so a steady stream of answers allocates nothing.
#include <simdjson.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

class JsonDocument {
public:
  // The same acceptance as parseJson (depth limit, UTF-8, messages); on failure null and
  // `error` set. Reads in place when `text` has SIMDJSON_PADDING bytes of spare capacity.
  static std::shared_ptr<const JsonDocument> parse(const std::string& text, std::string* error);
  static std::shared_ptr<const JsonDocument> parse(std::string_view text, std::string* error);

  simdjson::dom::element root() const { return root_; }
  // The Value parseJson gives for the same text, built from the kept document.
  Value toValue() const;

  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

private:
  struct Pool;
  JsonDocument() = default;
  static std::shared_ptr<const JsonDocument> parse(std::string_view text, bool padded, std::string* error);

  simdjson::dom::document doc_;
  simdjson::dom::element root_;
  size_t textSize_ = 0;
};

// The Value of a document held by simdjson (implemented with the JSON reader).
Value valueOfDocument(const simdjson::dom::document& doc, size_t textSize);

}  // namespace base
