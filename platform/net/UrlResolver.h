#pragma once
// Address resolution as browsers do it (RFC 3986 with the usual leniencies), by libcurl's URL
// API: a reference (absolute, scheme-relative, absolute-path, relative, query- or fragment-only)
// against the address of the page it appears on. Safe on any thread; the first call waits for
// libcurl to open if it is still opening.
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The absolute address, or nothing when either address cannot be parsed. Schemes other than
// http, https and file (tel:, mailto:, javascript:, ...) come back as given, trimmed.
std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference);

// The scheme of an absolute address in lower case ("http", "tel"), "" when it has none.
std::string urlScheme(std::string_view url);

}  // namespace net
