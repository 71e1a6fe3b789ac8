/*
 * Backs the web view tests: SetUp starts the local service and puts the web view, with a recording
 * delegate, in a window; the serve helpers script answers and return their URLs; load and tap
 * drive the view and run the main loop until idle, so the delegate's calls can be checked.
 */
#include "WebViewFixture.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "gfx/Surface.h"
#include "ui/ViewDump.h"

namespace webview_test {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TALUNO_WEBVIEW_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The link paragraph is appended after paragraph 2, so it sits after the third one; an empty
// linkText gives a page with no link at all.
std::string longPage(const std::string& title, const std::string& linkText, const std::string& href) {
  std::string body = fmt::format("<h1>{}</h1>\n", title);
  for (int i = 0; i < 30; ++i) {
    body += fmt::format("<p>Paragraph {}: the quick brown fox jumps over the lazy dog, "
                        "\xE6\x95\x8F\xE6\x8D\xB7\xE7\x9A\x84\xE7\x8B\x90\xE7\x8B\xB8\xE3\x80\x82</p>\n", i);
    if (i == 2 && !linkText.empty()) body += fmt::format("<p><a href=\"{}\">{}</a></p>\n", href, linkText);
  }
  return fmt::format("<!DOCTYPE html><html><head><title>{}</title></head><body>{}</body></html>", title, body);
}

// Records a navigation as "link", "back" or, for any other kind, "other", then answers with allow,
// which a test can clear to make the view refuse the load.
bool RecordingDelegate::shouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType kind) {
  const char* name = kind == ui::WebNavigationType::LinkClicked ? "link"
                     : kind == ui::WebNavigationType::BackForward ? "back"
                                                                   : "other";
  calls.push_back(fmt::format("should {} {}", url, name));
  return allow;
}

void RecordingDelegate::didFailLoad(ui::WebView&, const ui::WebError& error) {
  lastError = error;
  calls.push_back(fmt::format("fail {} {}", static_cast<int>(error.code), error.httpStatus));
}

// The static lambda runs only on the first SetUp in the process, so the font config and the manual
// clock are set once and shared by every later test.
void WebViewTest::SetUp() {
  static const bool clocked = [] {
    ::setenv("FONTCONFIG_FILE", TALUNO_SNAPSHOT_FONTS_CONF, 1);   // as ctest sets it
    base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
    return true;
  }();
  (void)clocked;
  ASSERT_TRUE(service_.start());
  window_ = std::make_shared<ui::Window>(gfx::Rect(0, 0, 320, 568));
  web_ = std::make_shared<ui::WebView>(gfx::Rect(0, 0, 320, 568));
  window_->addSubview(web_);
  delegate_ = std::make_shared<RecordingDelegate>();
  web_->setDelegate(delegate_);
}

// The views go first and the loop is drained before the service stops, so work they left queued
// still meets a running service.
void WebViewTest::TearDown() {
  web_.reset();
  window_.reset();
  settle();
  service_.stop();
}

// urlOf drops the path's first character, so path must start with "/": "/web/a.html" gives
// rootUrl() + "web/a.html".
std::string WebViewTest::serve(const std::string& path, const std::string& body, const std::string& contentType,
                               int status) {
  localservice::ScriptedAnswer answer;
  answer.status = status;
  answer.body = body;
  answer.contentType = contentType;
  service_.setFixedAnswer(path, answer);
  return urlOf(path);
}

std::string WebViewTest::serveFixture(const std::string& path, const std::string& file) {
  return serve(path, fixture(file), "text/html; charset=utf-8");
}

// One colour fills every pixel at scale 1; size_t keeps width × height from overflowing int, e.g.
// 4 × 3 gives 12 pixels.
std::string WebViewTest::servePicture(const std::string& path, int width, int height, uint32_t argb) {
  auto image = gfx::Image::fromPixels(width, height, 1, std::vector<uint32_t>(size_t(width) * height, argb));
  auto png = image->encodePng();
  return serve(path, std::string(png.begin(), png.end()), "image/png");
}

void WebViewTest::settle() { base::RunLoop::main().runUntilIdle(30); }

// True only when new calls arrived and the last is "finish"; a "fail ..." line, or a refused
// "should ..." with no later call, gives false.
bool WebViewTest::load(const std::string& url) {
  size_t before = delegate_->calls.size();
  web_->loadRequest(url);
  settle();
  return delegate_->calls.size() > before && delegate_->calls.back() == "finish";
}

void WebViewTest::tap(gfx::Point p) {
  window_->touchDown(p);
  window_->touchUp(p);
  settle();
}

bool WebViewTest::tapLink(const std::string& text) {
  auto place = ui::findTextPlace(*window_, text);
  if (!place) return false;
  tap(place->frameInWindow.center());
  return true;
}

std::string WebViewTest::dumpedText() const {
  base::Value tree = ui::dumpViewTree(*web_);
  const base::Value* text = tree.asDict().find("text");
  return text ? text->asString() : "<none>";
}

gfx::ImagePtr WebViewTest::drawWindow() {
  gfx::Surface surface(640, 1136);
  window_->render(surface, true);
  return surface.snapshot(2);
}

}  // namespace webview_test
