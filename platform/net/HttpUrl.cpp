/*
 * Checks for URL scheme prefixes, case-insensitively.
 */
#include "net/HttpUrl.h"

#include <algorithm>
#include <cctype>

namespace net {

bool HttpUrl::hasScheme(std::string_view url, std::string_view scheme) {
  return url.size() >= scheme.size() &&
         std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool HttpUrl::isWebAddress(std::string_view url) { return hasScheme(url, "http://") || hasScheme(url, "https://"); }

}  // namespace net
