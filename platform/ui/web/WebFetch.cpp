#include "ui/web/WebFetch.h"

#include "base/DispatchQueue.h"
#include "net/HttpClient.h"

namespace ui::web {

void fetch(std::string url, FetchLimits limits, std::function<void(net::HttpResponse)> then) {
  base::DispatchQueue::global().async([url = std::move(url), limits, then = std::move(then)] {
    net::HttpClient client;
    client.setTimeout(limits.timeoutSeconds);
    client.setMaxBodyBytes(limits.maxBodyBytes);
    then(client.get(url));
  });
}

}  // namespace ui::web
