/*
 * Maps a failed libcurl transfer code to one of the shared failure constants, using what was
 * already seen of the answer where the code alone is ambiguous. Codes with no mapping keep
 * libcurl's own text inside a generic sentence.
 */
#include "net/HttpErrors.h"

#include "net/HttpFailure.h"

namespace net::detail {

void describeCurlFailure(CURLcode code, const AnswerSeen& seen, HttpResponse& out) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      return failures::kCannotConnect.setIn(out);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return failures::kHostNotFound.setIn(out);
    case CURLE_GOT_NOTHING:
      return failures::kConnectionLost.setIn(out);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      // A broken connection after headers arrived means the answer was cut off; before that, the
      // connection counts as lost.
      if (seen.headers) return failures::kCutOff.setIn(out);
      return failures::kConnectionLost.setIn(out);
    case CURLE_OPERATION_TIMEDOUT:
      return failures::kTimedOut.setIn(out);
    case CURLE_PARTIAL_FILE:
      return failures::kCutOff.setIn(out);
    // libcurl reports this when its file size limit is exceeded, which is reported as the body
    // cap.
    case CURLE_FILESIZE_EXCEEDED:
      return failures::kTooLarge.setIn(out);
    case CURLE_URL_MALFORMAT:
      return failures::kBadUrl.setIn(out);
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Addresses are checked before they are handed over, so this is a redirect to a scheme we
      // refuse, or an answer without a status line (HTTP/0.9).
      if (seen.status >= 300 && seen.status < 400) return failures::kUnsupportedScheme.setIn(out);
      return failures::kNotHttp.setIn(out);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return failures::kNotHttp.setIn(out);
    case CURLE_FILE_COULDNT_READ_FILE:
      return failures::kFileUnreadable.setIn(out);
    case CURLE_TOO_MANY_REDIRECTS:
      return failures::kTooManyRedirects.setIn(out);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return failures::kNoSecureConnection.setIn(out);
    case CURLE_BAD_CONTENT_ENCODING:
      return failures::kUndecodable.setIn(out);
    default:
      // Falls back to Other with libcurl's description, e.g. "The exchange failed: " followed by
      // that text and a full stop.
      out.error = HttpResponse::Error::Other;
      out.errorDescription = std::string("The exchange failed: ") + curl_easy_strerror(code) + ".";
      return;
  }
}

}  // namespace net::detail
