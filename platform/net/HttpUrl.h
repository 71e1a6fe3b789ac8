#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// The parts of an http:// address the plain client needs.
struct HttpUrl {
  std::string host;     // without the brackets of an IPv6 literal
  std::string port;     // decimal, "80" when not given
  std::string target;   // path and query as given ("/" when empty), without the fragment
  std::string hostHeader;

  // Whether `url` starts with `scheme` (given in lower case, e.g. "https://"), in any case.
  static bool hasScheme(std::string_view url, std::string_view scheme);
  static bool isPlainHttp(std::string_view url);
  // Nothing for an address that is not a well-formed http:// address.
  static std::optional<HttpUrl> parse(std::string_view url);
  // `location` (absolute, scheme-relative or relative) resolved against `base`.
  static std::string resolve(std::string_view base, std::string_view location);
};

}  // namespace net
