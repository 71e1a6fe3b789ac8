/*
 * Implements WebView around an Impl that owns a scroll view holding a document view, the current
 * parsed page, the back history and a loader. startLoad hands a plan to the loader. The loader
 * reports back through finishLoad, with a page or an error, and through picturesArrived.
 * finishLoad swaps the page in, updates the history by navigation kind, lays out if needed and
 * picks the first scroll offset. Taps on the document view reach tapAt, which scrolls within the
 * page, hands the address to the application or starts a link load. url() prefers loadingUrl,
 * which startLoad sets and finishLoad and stopLoading clear.
 */
#include "ui/WebView.h"

#include <algorithm>

#include "net/UrlResolver.h"
#include "ui/Application.h"
#include "ui/web/DocumentView.h"
#include "ui/web/PageHistory.h"
#include "ui/web/WebDocument.h"
#include "ui/web/WebLoader.h"

namespace ui {

namespace {

// With no '#', find returns npos and substr keeps the whole string: "a.html#top" gives "a.html",
// "a.html" stays "a.html".
std::string withoutFragment(const std::string& url) { return url.substr(0, url.find('#')); }

// "a.html#top" gives "top"; an address without '#' gives "".
std::string fragmentOf(const std::string& url) {
  size_t hash = url.find('#');
  return hash == std::string::npos ? std::string() : url.substr(hash + 1);
}

// True when `page` has not been laid out at `width` (a page built while the width changed is not).
bool needsLayout(const web::WebDocument& page, float width) {
  // A width of 0 means the page was never laid out; the viewport width is compared exactly.
  return page.size().width == 0 || page.container().viewport().width != width;
}

}  // namespace

struct WebView::Impl {
  std::weak_ptr<WebViewDelegate> delegate;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<web::DocumentView> content;
  std::unique_ptr<web::WebDocument> page;
  web::PageHistory history;
  web::WebLoader loader;
  std::string loadingUrl;   // while a load is in flight

  // The loader's two callbacks route to the private finishLoad and picturesArrived of the owning
  // view.
  explicit Impl(WebView& view)
      : loader(
            view,
            [&view](const web::LoadPlan& plan, std::unique_ptr<web::WebDocument> page, const WebError* error) {
              view.finishLoad(plan, std::move(page), error);
            },
            [&view] { view.picturesArrived(); }) {}
};

WebView::WebView(gfx::Rect frame) : View(frame), impl_(std::make_unique<Impl>(*this)) {
  setBackgroundColor(gfx::Color::white());
  // The scroll view fills the web view's bounds and resizes with it.
  impl_->scroll = std::make_shared<ScrollView>(gfx::Rect({}, frame.size));
  impl_->scroll->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  impl_->content = std::make_shared<web::DocumentView>();
  // tapAt returns false only when there is no page or no link under the point.
  impl_->content->setTapHandler([this](gfx::Point p) { return tapAt(p); });
  impl_->scroll->addSubview(impl_->content);
  addSubview(impl_->scroll);
}

WebView::~WebView() {
  // The document view holds a plain pointer to the page and is shared with the view tree, so it is
  // detached before the Impl, and with it the page, is destroyed.
  impl_->content->setPage(nullptr);
  impl_->loader.pageGone();
}

void WebView::setDelegate(std::weak_ptr<WebViewDelegate> delegate) { impl_->delegate = std::move(delegate); }
std::shared_ptr<WebViewDelegate> WebView::delegate() const { return impl_->delegate.lock(); }

void WebView::loadRequest(const std::string& url) { startLoad(url, WebNavigationType::Other, {}); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
  web::LoadPlan plan;
  plan.html = html;
  startLoad(baseUrl, WebNavigationType::Other, std::move(plan));
}

void WebView::stopLoading() {
  // When idle, nothing is reported, so there is no didFailLoad without a matching load.
  if (!impl_->loader.isLoading()) return;
  impl_->loader.cancel();
  // url() now falls back to the shown page's address.
  impl_->loadingUrl.clear();
  WebError error{WebError::Code::Cancelled, 0, "The load was cancelled."};
  if (auto d = delegate()) d->didFailLoad(*this, error);
}

// Only successful link-tap loads push entries, so a fresh view or plain loadRequest cannot go
// back.
bool WebView::canGoBack() const { return !impl_->history.empty(); }

void WebView::goBack() {
  if (impl_->history.empty()) return;
  // The entry is popped only when this load succeeds in finishLoad, so a refused or failed back
  // load leaves the history as it was.
  startLoad(impl_->history.last()->url, WebNavigationType::BackForward, {});
}

std::string WebView::url() const {
  if (!impl_->loadingUrl.empty()) return impl_->loadingUrl;
  return impl_->page ? impl_->page->url() : std::string();
}

bool WebView::isLoading() const { return impl_->loader.isLoading(); }

std::string WebView::text() const { return impl_->page ? impl_->page->text() : std::string(); }

const std::shared_ptr<ScrollView>& WebView::scrollView() const { return impl_->scroll; }

void WebView::setPictureBudgetBytes(size_t bytes) { impl_->loader.limits().pictureBudgetBytes = bytes; }
void WebView::setMaxPageBytes(size_t bytes) { impl_->loader.limits().maxPageBytes = bytes; }

std::optional<gfx::Rect> WebView::linkTextRect(const std::string& text) const {
  if (!impl_->page) return std::nullopt;
  // The visible part of the web view in document coordinates, so only links on screen are found;
  // the result is converted back to this view's coordinates.
  gfx::Rect shown = impl_->content->convertRect(bounds(), this);
  auto rect = impl_->page->linkTextRect(text, shown);
  if (!rect) return std::nullopt;
  return impl_->content->convertRectTo(*rect, this);
}

void WebView::dumpFields(base::Value::Dict& node) const {
  node.set("url", url());
  node.set("canGoBack", canGoBack());
  node.set("loading", isLoading());
  node.set("text", text());
}

void WebView::layoutSubviews() {
  // Only a width change triggers layout; a height-only resize keeps the current layout.
  if (impl_->page && needsLayout(*impl_->page, bounds().width())) relayout();
}

void WebView::relayout() {
  if (!impl_->page) return;
  impl_->page->layout(bounds().size);
  showPageSize();
  impl_->loader.fetchPictures(*impl_->page);   // a layout may reach pictures it had not asked for
}

void WebView::showPageSize() {
  gfx::Size size = impl_->page ? impl_->page->size() : gfx::Size{};
  // The content is at least as wide as the view, e.g. a 300-wide page in a 320-wide view gets a
  // 320-wide content frame.
  size.width = std::max(size.width, bounds().width());
  impl_->content->setFrame({{0, 0}, size});
  impl_->scroll->setContentSize(size);
  impl_->content->setNeedsDisplay();
}

bool WebView::startLoad(const std::string& url, WebNavigationType kind, web::LoadPlan plan) {
  // A refusal returns before anything is cancelled, so a load already in flight keeps running.
  if (auto d = delegate(); d && !d->shouldStartLoad(*this, url, kind)) return false;
  if (impl_->loader.isLoading()) {
    impl_->loader.cancel();
    WebError error{WebError::Code::Cancelled, 0, "The load was cancelled by a newer one."};
    // The old load's failure is reported before the new load's didStartLoad.
    if (auto d = delegate()) d->didFailLoad(*this, error);
  }
  impl_->loadingUrl = url;
  plan.url = url;
  plan.kind = kind;
  // The current size goes with the plan so the worker can do the first layout.
  impl_->loader.start(std::move(plan), bounds().size);
  if (auto d = delegate()) d->didStartLoad(*this);
  return true;
}

void WebView::finishLoad(const web::LoadPlan& plan, std::unique_ptr<web::WebDocument> page, const WebError* error) {
  // Cleared on both paths so url() falls back to the page still shown.
  impl_->loadingUrl.clear();
  if (error) {
    if (auto d = delegate()) d->didFailLoad(*this, *error);
    // On error the old page, history and scroll offset stay as they were.
    return;
  }
  // Read before the page is replaced, so a history entry records where the user left the old page.
  gfx::Point leftAt = impl_->scroll->contentOffset();
  std::optional<gfx::Point> restoreOffset;
  if (plan.kind == WebNavigationType::BackForward) {
    // A back load takes the saved offset from the entry it pops; a link load pushes the old page
    // only when there was one.
    if (std::optional<web::HistoryEntry> entry = impl_->history.pop()) restoreOffset = entry->offset;
  } else if (plan.kind == WebNavigationType::LinkClicked && impl_->page) {
    impl_->history.push({impl_->page->url(), leftAt});
  }
  // The old page is detached from the document view and the loader before the move assignment
  // destroys it.
  impl_->content->setPage(nullptr);
  impl_->loader.pageGone();
  impl_->page = std::move(page);
  impl_->content->setPage(impl_->page.get());
  // The worker already laid the page out at the size given at start; it is laid out again only if
  // the width changed meanwhile.
  if (needsLayout(*impl_->page, bounds().width())) impl_->page->layout(bounds().size);
  showPageSize();
  // A restored offset beats a fragment; a fragment sets only y, leaving x at the minimum.
  gfx::Point offset = impl_->scroll->minContentOffset();
  std::optional<float> fragmentTop;
  if (plan.url.find('#') != std::string::npos) fragmentTop = impl_->page->fragmentTop(fragmentOf(plan.url));
  if (restoreOffset) offset = *restoreOffset;
  else if (fragmentTop) offset.y = *fragmentTop;
  // scrollTo clamps to the scroll view's range, so an offset saved on a longer page lands at the
  // nearest reachable position.
  scrollTo(offset);
  // Fetched after layout, since layout decides which pictures the page reaches.
  impl_->loader.fetchPictures(*impl_->page);
  if (auto d = delegate()) d->didFinishLoad(*this);
}

void WebView::picturesArrived() {
  if (!impl_->page) return;
  gfx::Point offset = impl_->scroll->contentOffset();
  // A relayout can change the content size; the old offset is reapplied, clamped to the new range.
  relayout();
  scrollTo(offset);
}

void WebView::scrollTo(gfx::Point offset) {
  gfx::Point lo = impl_->scroll->minContentOffset(), hi = impl_->scroll->maxContentOffset();
  // std::max keeps the upper bound at least the lower one when the content is smaller than the
  // view, e.g. lo.y 0 and hi.y -50 give the range [0, 0].
  offset.x = std::clamp(offset.x, lo.x, std::max(lo.x, hi.x));
  offset.y = std::clamp(offset.y, lo.y, std::max(lo.y, hi.y));
  impl_->scroll->setContentOffset(offset);
}

bool WebView::tapAt(gfx::Point documentPoint) {
  if (!impl_->page) return false;
  std::optional<std::string> href = impl_->page->linkAt(documentPoint);
  if (!href) return false;
  // An in-page "#name" link scrolls to the fragment when the page knows it; either way the tap
  // counts as handled.
  if (!href->empty() && href->front() == '#') {
    if (auto top = impl_->page->fragmentTop(href->substr(1))) scrollTo({0, *top});
    return true;
  }
  std::optional<std::string> address = impl_->page->container().resolve(*href);
  // An href that does not resolve is consumed without any effect.
  if (!address) return true;
  std::string scheme = net::urlScheme(*address);
  if (scheme == "tel" || scheme == "mailto") {
    Application::shared().openURL(*address);
  } else if (scheme == "http" || scheme == "https" || scheme == "file") {
    // Same document and a fragment present means scroll instead of load; the same address without
    // '#' loads again.
    if (withoutFragment(*address) == withoutFragment(impl_->page->url()) && address->find('#') != std::string::npos) {
      if (auto top = impl_->page->fragmentTop(fragmentOf(*address))) scrollTo({0, *top});
    } else {
      startLoad(*address, WebNavigationType::LinkClicked, {});
    }
  }
  return true;   // javascript: and unknown schemes do nothing
}

}  // namespace ui
