#include "ui/web/WebFetch.h"

#include "base/DispatchQueue.h"
#include "net/HttpClient.h"

namespace ui::web {

namespace {

void applyLimits(net::HttpClient& client, FetchLimits limits) {
  client.setTimeout(limits.timeoutSeconds);
  client.setMaxBodyBytes(limits.maxBodyBytes);
}

}  // namespace

net::HttpResponse fetchNow(const std::string& url, FetchLimits limits) {
  net::HttpClient client;
  applyLimits(client, limits);
  return client.get(url);
}

net::TransferEngine::Id fetch(const std::string& url, FetchLimits limits, std::function<void(net::HttpResponse)> then) {
  net::HttpClient client;
  applyLimits(client, limits);
  // The completion runs on the network thread, which must not block: the work goes to a worker.
  auto toWorker = [then = std::move(then)](net::HttpResponse response) mutable {
    base::DispatchQueue::global().async(
        [then = std::move(then), response = std::move(response)]() mutable { then(std::move(response)); });
  };
  return net::TransferEngine::shared().start(client.request(url), std::move(toWorker));
}

}  // namespace ui::web
