#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/HttpResponse.h"

namespace net {

// Synchronous HTTP client: one call is one exchange on its own connection, so
// one object may be used from several threads at once (settings are read at each call).
class HttpClient {
public:
  using Form = std::vector<std::pair<std::string, std::string>>;

  static constexpr double kDefaultTimeout = 60.0;
  static constexpr size_t kDefaultMaxBodyBytes = 32u * 1024 * 1024;
  // A received body always has at least this much unused capacity after its bytes.
  static constexpr size_t kBodySpareBytes = 64;
  static constexpr const char* kUserAgent = "taluno/0.1";   // sent with every request

  // Whole-exchange time limit in seconds (connect + transfer); values <= 0 restore the default.
  void setTimeout(double seconds);
  double timeout() const { return timeout_.load(); }
  // Larger bodies fail with Error::TooLarge; the transfer is abandoned as soon as the limit is known
  // to be exceeded (declared Content-Length or bytes received).
  void setMaxBodyBytes(size_t bytes);
  size_t maxBodyBytes() const { return maxBodyBytes_.load(); }

  // Plain http:// exchanges use a client of our own; https:// and file:// go through libcurl,
  // opened when first needed. For an https or file address this starts opening libcurl in the
  // background, so the first exchange does not wait for it; for http:// (or none) it does nothing.
  // Exchanges work without it.
  static void preload(std::string_view forUrl = {});

  // POST application/x-www-form-urlencoded to an http or https address.
  HttpResponse postForm(const std::string& url, const Form& form);
  // GET of an http, https or file address.
  HttpResponse get(const std::string& url);

  // UTF-8 bytes percent-encoded; RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~) stay as
  // they are, everything else (space included, as %20) becomes %XX with upper-case hex digits.
  static std::string formEncode(const Form& form);
  static std::string percentEncode(std::string_view text);

private:
  HttpResponse perform(const std::string& url, const std::string* postBody) const;

  std::atomic<double> timeout_{kDefaultTimeout};
  std::atomic<size_t> maxBodyBytes_{kDefaultMaxBodyBytes};
};

}  // namespace net
