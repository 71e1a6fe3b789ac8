#pragma once

#include <string_view>

namespace net {

struct HttpUrl {
  // Whether `url` starts with `scheme` (given in lower case, e.g. "https://"), in any case.
  static bool hasScheme(std::string_view url, std::string_view scheme);
  // An http:// or https:// address (any case).
  static bool isWebAddress(std::string_view url);
};

}  // namespace net
