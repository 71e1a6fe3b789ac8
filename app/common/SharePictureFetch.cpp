#include "common/SharePictureFetch.h"

#include <memory>
#include <span>

#include "base/DispatchQueue.h"
#include "base/Log.h"
#include "base/Timer.h"
#include "kit/ProgressHud.h"
#include "net/HttpClient.h"
#include "net/HttpUrl.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace {

// One fetch's state, shared by the worker's reply and the time limit; main thread only.
struct Pending {
  std::function<void(gfx::ImagePtr)> done;
  std::shared_ptr<kit::ProgressHud> hud;
  std::shared_ptr<base::Timer> limit;

  void finish(gfx::ImagePtr image) {
    if (!done) return;
    auto callback = std::move(done);
    done = nullptr;
    if (limit) limit->invalidate();
    if (hud) hud->hide(true);
    callback(std::move(image));
  }
};

gfx::ImagePtr download(const std::string& address) {
  // Only pictures of the web: an address from the service must not attach a file of this device.
  if (!net::HttpUrl::isWebAddress(address)) return nullptr;
  net::HttpClient client;
  client.setTimeout(SharePictureFetch::kLimitSeconds);
  const net::HttpResponse response = client.get(address);
  // An error page is not the picture, even when its body happens to decode.
  if (!response.transportOk() || response.status < 200 || response.status >= 300) return nullptr;
  std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(response.body.data()), response.body.size()};
  return gfx::Image::decode(bytes);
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
    self->finish(nullptr);
  });
  // The worker hands its reference on to the main thread, so the state (and its overlay)
  // always ends there.
  base::DispatchQueue::global().async([pending = std::move(pending), address]() mutable {
    gfx::ImagePtr image = download(address);
    if (!image) base::log("Failed to download : {}", address);
    base::DispatchQueue::main().async([pending = std::move(pending), image] { pending->finish(image); });
  });
}
