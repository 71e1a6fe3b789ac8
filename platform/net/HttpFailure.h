#pragma once
// The ways an exchange fails, each with its kind and the sentence a user reads. One list for both
// exchange paths (libcurl's and our own client's), so that a failure reads the same on either.
#include "net/HttpResponse.h"

namespace net {

struct HttpFailure {
  HttpResponse::Error kind;
  const char* text;

  void setIn(HttpResponse& out) const {
    out.error = kind;
    out.errorDescription = text;
  }
};

namespace failures {

using E = HttpResponse::Error;
inline constexpr HttpFailure kCannotConnect{E::NoConnection, "Could not connect to the server."};
inline constexpr HttpFailure kHostNotFound{E::NoConnection, "A server with the specified hostname could not be found."};
inline constexpr HttpFailure kConnectionLost{E::NoConnection, "The network connection was lost."};
inline constexpr HttpFailure kCutOff{E::CutOff, "The network connection was lost before the whole answer arrived."};
inline constexpr HttpFailure kTimedOut{E::TimedOut, "The request timed out."};
inline constexpr HttpFailure kTooLarge{E::TooLarge, "The answer is larger than allowed."};
inline constexpr HttpFailure kBadUrl{E::BadUrl, "The address is not valid."};
inline constexpr HttpFailure kUnsupportedScheme{E::BadUrl, "The address uses an unsupported scheme."};
inline constexpr HttpFailure kTooManyRedirects{E::Other, "Too many redirects."};
inline constexpr HttpFailure kUndecodable{E::Other, "The answer could not be decoded."};

}  // namespace failures

}  // namespace net
