#pragma once
// A view that shows a web page: HTML fetched through platform/net off the main thread, laid out
// by litehtml at the view's width with our master stylesheet and Pango text, drawn through
// gfx::Canvas. No scripts run; forms do not submit.
//
// The page scrolls in scrollView() (a ui::ScrollView, the web view's only child), whose delegate
// the owner may set; its content size is the document's size. A tap on a link loads the link's
// address (resolved against the page) and keeps the page left behind on the back history;
// goBack() brings the earlier page back at its scroll offset. "#fragment" links scroll within the
// page; tel: and mailto: go to ui::Application::openURL; javascript: and unknown schemes do
// nothing.
//
// Delegate calls come on the main thread: shouldStartLoad (may refuse), then didStartLoad, then
// exactly one of didFinishLoad or didFailLoad for each load that started. A new load cancels
// the one in flight (which then ends in didFailLoad with WebError::Cancelled).
//
// Choices: a failed load keeps the page shown (nothing for a first load) and url() goes back to
// that page's address; only link taps put a page on the history (loadRequest and
// loadHTMLString do not), and only once the new page has loaded; goBack fetches the page again.
// The page is decoded, parsed and first laid out on a worker (PageBuilder); later layouts (a new
// width, arrived pictures) run on the main thread. Internals live in ui/web/.

#include <memory>
#include <optional>
#include <string>

#include "ui/ScrollView.h"

namespace ui {

class WebView;
namespace web {
struct LoadPlan;
class WebDocument;
}  // namespace web

enum class WebNavigationType { LinkClicked, BackForward, Other };

struct WebError {
  enum class Code { Cancelled, BadUrl, NoConnection, TimedOut, TooLarge, HttpStatus, Other };
  Code code = Code::Other;
  long httpStatus = 0;        // for HttpStatus
  std::string description;    // readable, e.g. "The server answered 404."
};

class WebViewDelegate {
public:
  virtual ~WebViewDelegate() = default;
  virtual bool shouldStartLoad(WebView&, const std::string& url, WebNavigationType) { return true; }
  virtual void didStartLoad(WebView&) {}
  virtual void didFinishLoad(WebView&) {}
  virtual void didFailLoad(WebView&, const WebError&) {}
};

class WebView : public View {
public:
  explicit WebView(gfx::Rect frame = {});
  ~WebView() override;
  std::string className() const override { return "WebView"; }

  void setDelegate(std::weak_ptr<WebViewDelegate> delegate);
  std::shared_ptr<WebViewDelegate> delegate() const;

  // Starts loading an http, https or file address (navigation kind Other).
  void loadRequest(const std::string& url);
  // Shows HTML given as text (UTF-8), with relative addresses resolved against baseUrl.
  void loadHTMLString(const std::string& html, const std::string& baseUrl);
  void stopLoading();

  bool canGoBack() const;
  void goBack();

  // The address of the page shown (or being loaded), "" before the first load.
  std::string url() const;
  bool isLoading() const;
  // The document's visible text, white space collapsed.
  std::string text() const;

  const std::shared_ptr<ScrollView>& scrollView() const;

  // Limits (defaults: 32 MiB of decoded pictures a page, 8 MiB of HTML).
  void setPictureBudgetBytes(size_t bytes);
  void setMaxPageBytes(size_t bytes);

  // Where the first link showing `text` (white space collapsed) is, in this view's coordinates,
  // when it is on screen: the host's tapText taps there.
  std::optional<gfx::Rect> linkTextRect(const std::string& text) const;

  void dumpFields(base::Value::Dict& node) const override;
  void layoutSubviews() override;

private:
  struct Impl;
  bool startLoad(const std::string& url, WebNavigationType kind, web::LoadPlan plan);
  void finishLoad(const web::LoadPlan& plan, std::unique_ptr<web::WebDocument> page, const WebError* error);
  void picturesArrived();
  void relayout();
  void showPageSize();
  void scrollTo(gfx::Point offset);
  bool tapAt(gfx::Point documentPoint);

  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
