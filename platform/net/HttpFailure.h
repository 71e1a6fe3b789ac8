/*
 * Fixed failures, each a constant pair of error kind and user sentence, shared by the parser, the
 * engine's error mapping and the client. Several pairs share a kind: three are NoConnection and
 * many are Other, so code that needs the exact cause must compare texts, not kinds.
 */
#pragma once
// The ways an exchange fails, each with its kind and the sentence a user reads.
#include "net/HttpResponse.h"

namespace net {

struct HttpFailure {
  HttpResponse::Error kind;
  const char* text;

  // Overwrites only error and errorDescription; status, content type and body are left as they
  // were.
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
// Filed as BadUrl even when only a redirect target used a refused scheme.
inline constexpr HttpFailure kUnsupportedScheme{E::BadUrl, "The address uses an unsupported scheme."};
inline constexpr HttpFailure kTooManyRedirects{E::Other, "Too many redirects."};
inline constexpr HttpFailure kUndecodable{E::Other, "The answer could not be decoded."};
inline constexpr HttpFailure kNotHttp{E::Other, "The server's answer could not be understood."};
inline constexpr HttpFailure kHeadTooLarge{E::Other, "The server's answer has too large a header."};
inline constexpr HttpFailure kCancelled{E::Cancelled, "The exchange was cancelled."};
// Returned by HttpClient::wait when called on the engine's own thread, which would otherwise wait
// on itself.
inline constexpr HttpFailure kEngineThread{E::Other, "An exchange cannot be waited for on the network thread."};
inline constexpr HttpFailure kNoHandle{E::Other, "The HTTP client could not be created."};
inline constexpr HttpFailure kNotStarted{E::Other, "The exchange could not be started."};
inline constexpr HttpFailure kFileUnreadable{E::Other, "The file does not exist or cannot be read."};
inline constexpr HttpFailure kNoSecureConnection{E::Other, "A secure connection to the server could not be made."};

}  // namespace failures

}  // namespace net
