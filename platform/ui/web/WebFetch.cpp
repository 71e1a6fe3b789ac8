#include "ui/web/WebFetch.h"

#include "base/DispatchQueue.h"
#include "net/HttpClient.h"

namespace ui::web {

net::HttpResponse fetchNow(const std::string& url, FetchLimits limits) {
  net::HttpClient client;
  client.setTimeout(limits.timeoutSeconds);
  client.setMaxBodyBytes(limits.maxBodyBytes);
  return client.get(url);
}

void fetch(std::string url, FetchLimits limits, std::function<void(net::HttpResponse)> then) {
  base::DispatchQueue::global().async(
      [url = std::move(url), limits, then = std::move(then)] { then(fetchNow(url, limits)); });
}

}  // namespace ui::web
