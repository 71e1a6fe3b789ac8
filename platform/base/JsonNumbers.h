#pragma once
// Numbers whose text a machine number would not give back (private to the base library).
//
// A JSON number is read as an Int or a Real when that value prints back as the text it came as
// (12, -5, 0.5). Any other number keeps its text exactly, as a String: one beyond the 64-bit
// integers or the range of a double (18446744073709551616, 1e400), or one written another way
// than its value prints (1E+2, 0.10, -0.0). So a number of any size is a valid answer and a
// reader keeping it as text loses none of it. simdjson's on-demand reader finds these numbers
// (their raw tokens and types); the document reader then reads them quoted.
#include <simdjson.h>

#include <string>
#include <string_view>
#include <vector>

namespace base {

class JsonNumbers {
public:
  // Fills `asText` with the raw tokens, in order, of the numbers to keep as text; an error for
  // malformed text.
  simdjson::error_code findNumbersKeptAsText(simdjson::padded_string_view text, std::vector<std::string_view>& asText);
  // `text` with each of `asText` (views into it, in order) in quotes; room for the padding.
  static std::string quoted(std::string_view text, const std::vector<std::string_view>& asText);
  void shrink(size_t keep);

private:
  simdjson::ondemand::parser parser_;
};

}  // namespace base
