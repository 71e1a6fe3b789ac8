#pragma once

#include <string>

namespace net {

// The outcome of one HTTP exchange. A transport failure leaves status 0 and an empty body;
// an HTTP error status (404, 500 ...) is a completed exchange and reported as such.
struct HttpResponse {
  enum class Error { None, NoConnection, TimedOut, CutOff, TooLarge, BadUrl, Cancelled, Other };

  Error error = Error::None;
  std::string errorDescription;  // readable, e.g. "Could not connect to the server."
  long status = 0;               // file:// reads report 200
  std::string contentType;       // MIME type only, lower case, without parameters ("text/html")
  std::string contentTypeHeader; // the Content-Type header as received ("text/html; charset=utf-8")
  std::string body;

  bool transportOk() const { return error == Error::None; }
};

}  // namespace net
