#pragma once

#include <curl/curl.h>

#include "net/HttpResponse.h"

namespace net::detail {

// What the engine saw of an answer before its transfer failed.
struct AnswerSeen {
  bool headers = false;   // at least one header line of an answer arrived
  long status = 0;        // the last answer's status (a redirect's, when following one failed)
};

// Sorts a failed transfer into our error kinds with a sentence a user can read.
void describeCurlFailure(CURLcode code, const AnswerSeen& seen, HttpResponse& out);

}  // namespace net::detail
