#pragma once
// The web view's loads: a page fetched and built (decoded, parsed, laid out) on a worker, and
// the result handed back on the main thread; then its pictures, fetched in parallel and decoded
// on workers. Each load has a number; a load that is cancelled or superseded has its fetch
// cancelled in the transfer engine and its answer dropped when it arrives, and so do the
// pictures of a page no longer shown. Arrived pictures are laid out in batches: at once when
// none is left in flight, else at most every kRelayoutDelay seconds.
//
// Choices: a page body over maxPageBytes (8 MiB) fails the load with TooLarge; a page fetch has
// kPageTimeout seconds, a picture kPictureTimeout; a page fetches at most kMaxPictures
// pictures; style sheets are fetched while the page is built (kMaxStyleSheetBytes each, within
// kStyleSheetTimeout seconds; one that fails is left out); decoded pictures wider than the view (in pixels) are scaled down to its width
// before they count against the budget; only http, https and file pictures are fetched.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "net/HttpResponse.h"
#include "net/TransferEngine.h"
#include "ui/WebView.h"

namespace ui::web {

class WebDocument;

struct LoadPlan {
  std::string url;
  WebNavigationType kind = WebNavigationType::Other;
  std::optional<std::string> html;   // loadHTMLString: no fetch
};

struct LoadLimits {
  size_t maxPageBytes = 8u * 1024 * 1024;
  size_t pictureBudgetBytes = 32u * 1024 * 1024;
};

class WebLoader {
public:
  static constexpr double kPageTimeout = 30;
  static constexpr double kPictureTimeout = 30;
  static constexpr size_t kMaxPictureBytes = 16u * 1024 * 1024;
  static constexpr size_t kMaxPictures = 100;
  static constexpr double kRelayoutDelay = 0.25;
  static constexpr size_t kMaxStyleSheetBytes = 1024 * 1024;
  static constexpr double kStyleSheetTimeout = 10;

  using Finish = std::function<void(const LoadPlan&, std::unique_ptr<WebDocument>, const WebError*)>;

  // `owner` is the web view: answers are dropped once it has gone.
  WebLoader(View& owner, Finish finish, std::function<void()> picturesArrived);
  ~WebLoader();

  // The page is first laid out at `viewport`.
  void start(LoadPlan plan, gfx::Size viewport);
  void cancel();
  bool isLoading() const { return loading_; }
  LoadLimits& limits() { return limits_; }

  // Starts fetching the pictures the page asked for; call when it is shown (and again after a
  // layout that may have asked for more). Pictures wider than the page's viewport are scaled
  // down to it. pageGone (which cancels the fetches) before the shown page is destroyed.
  void fetchPictures(WebDocument& page);
  void pageGone();

private:
  void pictureDone();
  static void cancelFetch(net::TransferEngine::Id id);

  View& owner_;
  Finish finish_;
  std::function<void()> picturesArrived_;
  LoadLimits limits_;
  bool loading_ = false;
  net::TransferEngine::Id pageFetch_ = 0;   // the page of the load in flight, if fetched
  uint64_t load_ = 0;      // number of the newest load
  uint64_t shown_ = 0;     // number of the page shown, for its pictures
  bool relayoutDue_ = false;
  WebDocument* shownPage_ = nullptr;
  std::vector<net::TransferEngine::Id> pictureFetches_;   // started for the shown page
};

// A readable error for a failed fetch or an answer outside 200-299; nothing for a good answer.
std::optional<WebError> loadError(const net::HttpResponse& response);

}  // namespace ui::web
