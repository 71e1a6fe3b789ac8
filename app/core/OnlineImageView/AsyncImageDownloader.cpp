#include "core/OnlineImageView/AsyncImageDownloader.h"

#include <cstdint>
#include <mutex>
#include <span>

#include "base/DispatchQueue.h"
#include "base/Log.h"
#include "net/HttpUrl.h"
#include "net/TransferEngine.h"

namespace {

std::mutex& sharedLock() {
  static std::mutex m;
  return m;
}

// Never destroyed: downloads in flight may still reach it while the process exits.
std::shared_ptr<AsyncImageDownloader>& sharedSlot() {
  static auto* slot = new std::shared_ptr<AsyncImageDownloader>();
  return *slot;
}

}  // namespace

gfx::ImagePtr AsyncImageDownloader::pictureOf(const net::HttpResponse& response) {
  // An error page is not the picture, even when its body happens to decode.
  if (!response.transportOk() || response.status < 200 || response.status >= 300) return nullptr;
  const std::string& body = response.body;
  return gfx::Image::decode(std::span<const uint8_t>{reinterpret_cast<const uint8_t*>(body.data()), body.size()});
}

std::shared_ptr<AsyncImageDownloader> AsyncImageDownloader::sharedImageDownloader() {
  std::lock_guard lock(sharedLock());
  auto& slot = sharedSlot();
  if (!slot) slot.reset(new AsyncImageDownloader());
  return slot;
}

std::shared_ptr<AsyncImageDownloader> AsyncImageDownloader::init() { return sharedImageDownloader(); }

AsyncImageDownloader::AsyncImageDownloader()
    : asyncQueue_(kMaxConcurrentLookups), cacheQueue_(ImageCacheQueue::sharedCache()) {}

void AsyncImageDownloader::startWithUrl(const std::string& url,
                                        std::shared_ptr<AsyncImageDownloaderDelegate> delegate) {
  Request request{std::move(delegate), url};
  asyncQueue_.addOperation([self = shared_from_this(), request = std::move(request)] {
    self->startAsync(request);
  });
}

void AsyncImageDownloader::startAsync(const Request& request) {
  if (gfx::ImagePtr image = cacheQueue_->tryToHitImageWithKey(request.url)) {
    tell(request, image);
    return;
  }
  downloadImage(request);
}

void AsyncImageDownloader::downloadImage(const Request& request) {
  // Picture addresses come from the service's answers: only web addresses are fetched, so an
  // answer cannot make the app read, show and cache a local file.
  if (!net::HttpUrl::isWebAddress(request.url)) {
    base::log("Failed to download : {}", request.url);
    return;
  }
  // The transfer takes no worker; one is taken only to decode and store what arrived.
  net::HttpRequest get;
  get.url = request.url;
  net::TransferEngine::shared().start(std::move(get), [self = shared_from_this(), request](
                                                          net::HttpResponse response) mutable {
    base::DispatchQueue::global().async(
        [self = std::move(self), request = std::move(request), response = std::move(response)] {
          self->store(request, response);
        });
  });
}

void AsyncImageDownloader::store(const Request& request, const net::HttpResponse& response) {
  gfx::ImagePtr image = pictureOf(response);
  if (!image) {
    base::log("Failed to download : {}", request.url);
    return;
  }
  tell(request, image);
  cacheQueue_->cacheImage(image, request.url);
}

void AsyncImageDownloader::tell(const Request& request, const gfx::ImagePtr& image) {
  if (request.delegate && request.delegate->respondsToDidFinishWithImage()) {
    request.delegate->didFinishWithImage(*this, image, request.url);
  }
}
