#pragma once
// A JSON document kept as simdjson's DOM, for readers that take what they need straight from it
// (the envelope, the log line, records copying their fields) instead of building Values. The
// document is immutable and shared. A released document keeps its buffers for the next parse
// (a few are kept, big ones are not), so a steady stream of answers allocates little.
#include <simdjson.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

class JsonDocument {
public:
  // The same acceptance as parseJson (depth limit, UTF-8, messages); on failure null and
  // `error` set. Reads in place when `text` has room for the padding (base/JsonPadding.h).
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
  static std::shared_ptr<const JsonDocument> parse(std::string_view text, size_t capacity, std::string* error);

  simdjson::dom::document doc_;
  simdjson::dom::element root_;
};

}  // namespace base
