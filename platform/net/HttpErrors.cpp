#include "net/HttpErrors.h"

namespace net::detail {

namespace {

void set(HttpResponse& out, HttpResponse::Error error, const char* text) {
  out.error = error;
  out.errorDescription = text;
}

}  // namespace

void describeCurlFailure(const CurlApi& curl, CURLcode code, bool gotHeaders, HttpResponse& out) {
  using E = HttpResponse::Error;
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      return set(out, E::NoConnection, "Could not connect to the server.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return set(out, E::NoConnection, "A server with the specified hostname could not be found.");
    case CURLE_GOT_NOTHING:
      return set(out, E::NoConnection, "The network connection was lost.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      if (gotHeaders) return set(out, E::CutOff, "The network connection was lost before the whole answer arrived.");
      return set(out, E::NoConnection, "The network connection was lost.");
    case CURLE_OPERATION_TIMEDOUT:
      return set(out, E::TimedOut, "The request timed out.");
    case CURLE_PARTIAL_FILE:
      return set(out, E::CutOff, "The network connection was lost before the whole answer arrived.");
    case CURLE_FILESIZE_EXCEEDED:
      return set(out, E::TooLarge, "The answer is larger than allowed.");
    case CURLE_URL_MALFORMAT:
      return set(out, E::BadUrl, "The address is not valid.");
    case CURLE_UNSUPPORTED_PROTOCOL:
      return set(out, E::BadUrl, "The address uses an unsupported scheme.");
    case CURLE_FILE_COULDNT_READ_FILE:
      return set(out, E::Other, "The file does not exist or cannot be read.");
    case CURLE_TOO_MANY_REDIRECTS:
      return set(out, E::Other, "Too many redirects.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return set(out, E::Other, "A secure connection to the server could not be made.");
    case CURLE_BAD_CONTENT_ENCODING:
      return set(out, E::Other, "The answer could not be decoded.");
    default:
      out.error = E::Other;
      out.errorDescription = std::string("The exchange failed: ") + curl.easy_strerror(code) + ".";
      return;
  }
}

}  // namespace net::detail
