#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace net {

// Synchronous HTTP: each call hands one exchange to the transfer engine (TransferEngine) and waits
// for it, so one object may be used from several threads at once (settings are read at each
// call). Never call it on the network thread (from an engine completion): that call fails at once.
class HttpClient {
public:
  using Form = std::vector<std::pair<std::string, std::string>>;

  static constexpr double kDefaultTimeout = HttpRequest::kDefaultTimeout;
  static constexpr size_t kDefaultMaxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;

  // Whole-exchange time limit in seconds (name lookup, connect, transfer); values <= 0 restore
  // the default.
  void setTimeout(double seconds);
  double timeout() const { return timeout_.load(); }
  // Larger bodies (after decoding) fail with Error::TooLarge; the transfer is abandoned as soon as
  // the limit is known to be exceeded (declared Content-Length of a plain body, or bytes received).
  void setMaxBodyBytes(size_t bytes);
  size_t maxBodyBytes() const { return maxBodyBytes_.load(); }

  // POST application/x-www-form-urlencoded to an http or https address.
  HttpResponse postForm(const std::string& url, const Form& form);
  // GET of an http, https or file address.
  HttpResponse get(const std::string& url);

  // The request these settings make of a GET (no form) or a form POST.
  HttpRequest request(const std::string& url, const Form* form = nullptr) const;

  // UTF-8 bytes percent-encoded; RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~) stay as
  // they are, everything else (space included, as %20) becomes %XX with upper-case hex digits.
  static std::string formEncode(const Form& form);
  static std::string percentEncode(std::string_view text);

private:
  static HttpResponse wait(HttpRequest request);

  std::atomic<double> timeout_{kDefaultTimeout};
  std::atomic<size_t> maxBodyBytes_{kDefaultMaxBodyBytes};
};

}  // namespace net
