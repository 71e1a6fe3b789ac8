#pragma once

#include "net/CurlLibrary.h"

#include "net/HttpResponse.h"

namespace net::detail {

// Sorts a failed transfer into our error kinds with a sentence a user can read.
// `gotHeaders` tells a connection dropped mid-answer from one that never answered.
void describeCurlFailure(const CurlApi& curl, CURLcode code, bool gotHeaders, HttpResponse& out);

}  // namespace net::detail
