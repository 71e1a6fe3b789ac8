#pragma once
// The one place the web view fetches from: a GET through platform/net on a worker of
// DispatchQueue::global(). `then` runs on that worker with the answer, for the work that follows
// (decoding, parsing), and posts its result back to the main loop itself. Nothing cancels a
// fetch in flight: the web view drops the answers of loads it no longer wants.

#include <functional>
#include <string>

#include "net/HttpResponse.h"

namespace ui::web {

struct FetchLimits {
  size_t maxBodyBytes = 8u * 1024 * 1024;
  double timeoutSeconds = 30;
};

void fetch(std::string url, FetchLimits limits, std::function<void(net::HttpResponse)> then);
// The same GET on the calling thread, for work already on a worker (a page's style sheets).
net::HttpResponse fetchNow(const std::string& url, FetchLimits limits);

}  // namespace ui::web
