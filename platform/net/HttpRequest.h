#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace net {

// One exchange to hand to the transfer engine: a GET, or a form POST when `formBody` is set.
struct HttpRequest {
  static constexpr double kDefaultTimeout = 60.0;
  static constexpr size_t kDefaultMaxBodyBytes = 32u * 1024 * 1024;
  static constexpr const char* kUserAgent = "taluno/0.1";   // sent with every request

  std::string url;                       // http, https or (GET only) file
  std::optional<std::string> formBody;   // application/x-www-form-urlencoded, already encoded
  double timeoutSeconds = kDefaultTimeout;   // the whole exchange, name lookup included
  size_t maxBodyBytes = kDefaultMaxBodyBytes;   // the decoded body; larger ones fail as TooLarge
};

}  // namespace net
