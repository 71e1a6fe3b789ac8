#include "common/SharePictureFetch.h"

#include <memory>

#include "base/DispatchQueue.h"
#include "base/Log.h"
#include "base/Timer.h"
#include "core/OnlineImageView/AsyncImageDownloader.h"
#include "kit/ProgressHud.h"
#include "net/HttpRequest.h"
#include "net/HttpUrl.h"
#include "net/TransferEngine.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace {

// One fetch's state, shared by the exchange's answer and the time limit; its members are used
// on the main thread only.
struct Pending {
  std::function<void(gfx::ImagePtr)> done;
  std::shared_ptr<kit::ProgressHud> hud;
  std::shared_ptr<base::Timer> limit;
  net::TransferEngine::Id transfer = 0;

  void finish(gfx::ImagePtr image) {
    if (!done) return;
    auto callback = std::move(done);
    done = nullptr;
    if (limit) limit->invalidate();
    if (hud) hud->hide(true);
    callback(std::move(image));
  }
};

// Decoded on a worker; the worker hands its reference on to the main thread, so the state (and
// its overlay) always ends there.
void decodeAndFinish(std::shared_ptr<Pending> pending, const std::string& address, net::HttpResponse response) {
  base::DispatchQueue::global().async([pending = std::move(pending), address, response = std::move(response)]() mutable {
    gfx::ImagePtr image = AsyncImageDownloader::pictureOf(response);
    if (!image) base::log("Failed to download : {}", address);
    base::DispatchQueue::main().async([pending = std::move(pending), image] { pending->finish(image); });
  });
}

}  // namespace

void SharePictureFetch::start(const std::string& address, std::function<void(gfx::ImagePtr)> done) {
  auto pending = std::make_shared<Pending>();
  pending->done = std::move(done);
  pending->hud = kit::ProgressHud::showHUDAddedTo(ui::Application::shared().keyWindow(), true);
  std::weak_ptr<Pending> weak = pending;
  pending->limit = base::Timer::scheduled(kLimitSeconds, false, [weak](base::Timer&) {
    auto self = weak.lock();
    if (!self || !self->done) return;
    base::log("share picture given up after {} s", kLimitSeconds);
    net::TransferEngine::shared().cancel(self->transfer);
    self->finish(nullptr);
  });
  // Only pictures of the web: an address from the service must not attach a file of this device.
  if (!net::HttpUrl::isWebAddress(address)) {
    base::log("Failed to download : {}", address);
    base::DispatchQueue::main().async([pending] { pending->finish(nullptr); });
    return;
  }
  net::HttpRequest get;
  get.url = address;
  get.timeoutSeconds = kLimitSeconds;
  pending->transfer = net::TransferEngine::shared().start(
      std::move(get), [pending, address](net::HttpResponse response) mutable {
        decodeAndFinish(std::move(pending), address, std::move(response));
      });
}
