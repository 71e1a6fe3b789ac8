#pragma once
// The one place the web view fetches from: a GET handed to the transfer engine, which holds no
// worker while it waits. `then` runs on a worker of DispatchQueue::global() with the answer, for
// the work that follows (decoding, parsing), and posts its result back to the main loop itself.
// The id fetch returns cancels the exchange through net::TransferEngine::cancel; `then` still
// runs, with Error::Cancelled.

#include <functional>
#include <string>

#include "net/HttpResponse.h"
#include "net/TransferEngine.h"

namespace ui::web {

struct FetchLimits {
  size_t maxBodyBytes = 8u * 1024 * 1024;
  double timeoutSeconds = 30;
};

net::TransferEngine::Id fetch(const std::string& url, FetchLimits limits, std::function<void(net::HttpResponse)> then);
// The same GET on the calling thread, for work already on a worker (a page's style sheets).
net::HttpResponse fetchNow(const std::string& url, FetchLimits limits);

}  // namespace ui::web
