/*
 * Runs each page load and the shown page's picture fetches, moving work between the network
 * thread, global workers and the main run loop. start numbers the load, has the page fetched (or
 * takes given HTML) and built on a worker, then posts the result to the main thread, where it is
 * used only if the owner still exists and the number is still the newest. fetchPictures decodes
 * pictures on workers and hands them to the shown page's WebPictures on the main thread, and
 * pictureDone decides when picturesArrived_ runs.
 */
#include "ui/web/WebLoader.h"

#include <fmt/format.h>

#include <span>
#include <utility>

#include "base/DispatchQueue.h"
#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "net/UrlResolver.h"
#include "ui/web/PageBuilder.h"
#include "ui/web/PageCharset.h"
#include "ui/web/WebFetch.h"

namespace ui::web {

namespace {

WebError::Code codeOf(net::HttpResponse::Error error) {
  using E = net::HttpResponse::Error;
  switch (error) {
    case E::NoConnection: return WebError::Code::NoConnection;
    case E::TimedOut: return WebError::Code::TimedOut;
    case E::TooLarge: return WebError::Code::TooLarge;
    case E::BadUrl: return WebError::Code::BadUrl;
    // Any other transport error, Cancelled among them, maps to Other.
    default: return WebError::Code::Other;
  }
}

bool fetchable(const std::string& address) {
  std::string scheme = net::urlScheme(address);
  // Other schemes, such as data:, are never fetched; their pictures are failed at once.
  return scheme == "http" || scheme == "https" || scheme == "file";
}

// The decoded picture, scaled down to `maxPixelWidth` when wider; its own size in points.
struct Decoded {
  gfx::ImagePtr image;
  gfx::Size natural;
};
Decoded decodePicture(const std::string& body, float maxPixelWidth) {
  Decoded out;
  auto bytes = std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  gfx::ImagePtr image = gfx::Image::decode(bytes);
  if (!image) return out;
  // The size handed on is taken before scaling. Example: 2000 by 1000 with maxPixelWidth 750
  // becomes 750 by 375.
  out.natural = {static_cast<float>(image->pixelWidth()), static_cast<float>(image->pixelHeight())};
  if (maxPixelWidth >= 1 && image->pixelWidth() > maxPixelWidth) {
    int width = static_cast<int>(maxPixelWidth);
    int height = std::max(1, static_cast<int>(static_cast<float>(image->pixelHeight()) * width / image->pixelWidth()));
    image = image->resized(width, height, 1);
  }
  out.image = std::move(image);
  return out;
}

// A style sheet fetched on the worker that builds the page, decoded as its header says.
std::optional<std::string> styleSheet(const std::string& address) {
  if (!fetchable(address)) return std::nullopt;
  net::HttpResponse r = fetchNow(address, {WebLoader::kMaxStyleSheetBytes, WebLoader::kStyleSheetTimeout});
  // An answer outside 200-299 counts as a failure too, so the sheet is left out.
  if (loadError(r)) return std::nullopt;
  return decodeToUtf8(r.body, namedCharset(r.contentTypeHeader, {}));
}

}  // namespace

std::optional<WebError> loadError(const net::HttpResponse& response) {
  if (!response.transportOk()) return WebError{codeOf(response.error), 0, response.errorDescription};
  if (response.status < 200 || response.status > 299)
    return WebError{WebError::Code::HttpStatus, response.status, fmt::format("The server answered {}.", response.status)};
  return std::nullopt;
}

WebLoader::WebLoader(View& owner, Finish finish, std::function<void()> picturesArrived)
    : owner_(owner), finish_(std::move(finish)), picturesArrived_(std::move(picturesArrived)) {}

WebLoader::~WebLoader() {
  cancel();
  pageGone();
}

void WebLoader::cancelFetch(net::TransferEngine::Id id) {
  if (id) net::TransferEngine::shared().cancel(id);
}

void WebLoader::start(LoadPlan plan, gfx::Size viewport) {
  loading_ = true;
  // Each start takes a new number; only the answer carrying the newest one is used.
  uint64_t number = ++load_;
  auto shared = std::make_shared<LoadPlan>(std::move(plan));
  std::weak_ptr<View> weak = owner_.weak_from_this();
  // On the worker: the answer checked, the page built; then back to the main thread.
  auto build = [this, weak, number, shared, viewport](net::HttpResponse response) {
    struct Result {
      std::optional<WebError> error;
      std::unique_ptr<WebDocument> page;
    };
    auto result = std::make_shared<Result>();
    result->error = loadError(response);
    if (!result->error) {
      result->page = buildPage(response.body, response.contentTypeHeader, shared->url, viewport, styleSheet);
      if (!result->page) result->error = WebError{WebError::Code::Other, 0, "The page could not be read."};
    }
    base::RunLoop::main().post([this, weak, number, shared, result] {
      if (!weak.lock() || number != load_ || !loading_) return;   // gone, cancelled or superseded
      loading_ = false;
      pageFetch_ = 0;
      // shown_ moves only on success, so after a failed load the previous page's pictures still
      // arrive.
      if (!result->error) shown_ = number;
      finish_(*shared, std::move(result->page), result->error ? &*result->error : nullptr);
    });
  };
  if (shared->html) {
    // Given HTML is wrapped as a 200 UTF-8 answer and built on a worker too, so buildPage never
    // runs on the main thread; pageFetch_ stays 0.
    base::DispatchQueue::global().async([html = *shared->html, build] {
      net::HttpResponse given;
      given.status = 200;
      given.contentTypeHeader = "text/html; charset=utf-8";
      given.body = html;
      build(std::move(given));
    });
  } else {
    pageFetch_ = fetch(shared->url, {limits_.maxPageBytes, kPageTimeout}, build);
  }
}

void WebLoader::cancel() {
  loading_ = false;
  // Bumping load_ makes any answer in flight fail the number check; the id is cleared before
  // cancelling, and cancelFetch ignores 0.
  ++load_;
  cancelFetch(std::exchange(pageFetch_, 0));
}

void WebLoader::fetchPictures(WebDocument& page) {
  shownPage_ = &page;
  // Clearing relayoutDue_ makes a delayed relayout already scheduled do nothing.
  relayoutDue_ = false;
  WebPictures& pictures = page.container().pictures();
  pictures.setBudgetBytes(limits_.pictureBudgetBytes);
  uint64_t number = shown_;
  // Example: a 320-point viewport at screen scale 2 allows 640 pixels.
  float maxPixelWidth = page.container().viewport().width * gfx::Image::screenScale();
  std::weak_ptr<View> weak = owner_.weak_from_this();
  for (const std::string& address : page.container().takeNewPictures()) {
    // pictureFetches_ grows across calls until pageGone, so kMaxPictures counts every fetch for
    // the page.
    if (pictureFetches_.size() >= kMaxPictures || !fetchable(address)) {
      pictures.fail(address);
      continue;
    }
    auto decode = [this, weak, number, address, maxPixelWidth](net::HttpResponse r) {
      auto decoded = std::make_shared<Decoded>();
      if (!loadError(r)) *decoded = decodePicture(r.body, maxPixelWidth);
      base::RunLoop::main().post([this, weak, number, address, decoded] {
        if (!weak.lock() || number != shown_ || !shownPage_) return;   // the page is no longer shown
        WebPictures& pictures = shownPage_->container().pictures();
        if (decoded->image) pictures.accept(address, decoded->image, decoded->natural);
        else pictures.fail(address);
        pictureDone();
      });
    };
    pictureFetches_.push_back(fetch(address, {kMaxPictureBytes, kPictureTimeout}, std::move(decode)));
  }
}

void WebLoader::pageGone() {
  shownPage_ = nullptr;
  for (net::TransferEngine::Id id : std::exchange(pictureFetches_, {})) cancelFetch(id);
}

void WebLoader::pictureDone() {
  // With nothing pending the relayout runs now and any scheduled one is disarmed; otherwise one
  // delayed relayout gathers the pictures arriving within kRelayoutDelay.
  if (shownPage_->container().pictures().pendingCount() == 0) {
    relayoutDue_ = false;
    picturesArrived_();
    return;
  }
  if (relayoutDue_) return;
  relayoutDue_ = true;
  std::weak_ptr<View> weak = owner_.weak_from_this();
  base::RunLoop::main().performAfterDelay(kRelayoutDelay, [this, weak, number = shown_] {
    if (!weak.lock() || number != shown_ || !relayoutDue_) return;
    relayoutDue_ = false;
    picturesArrived_();
  });
}

}  // namespace ui::web
