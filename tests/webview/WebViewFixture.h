#pragma once
// Shared set-up of the web view tests: the main loop on a manual clock, an in-process local
// service serving fixture pages (tests/webview/fixtures) and scripted answers, a 320 x 568
// window holding the web view, and a delegate that writes down its calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalService.h"
#include "gfx/Image.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace webview_test {

std::string fixture(const std::string& name);   // the file's bytes
// A page of 30 paragraphs with a link after the third ("" for none), about 2,000 points long.
std::string longPage(const std::string& title, const std::string& linkText, const std::string& href);

// Writes down each call as a line: "should <url> link|back|other", "start", "finish",
// "fail <code> <httpStatus>".
class RecordingDelegate : public ui::WebViewDelegate {
public:
  bool shouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType kind) override;
  void didStartLoad(ui::WebView&) override { calls.push_back("start"); }
  void didFinishLoad(ui::WebView& web) override {
    calls.push_back("finish");
    heightAtFinish = web.scrollView()->contentSize().height;
  }
  void didFailLoad(ui::WebView&, const ui::WebError& error) override;

  std::vector<std::string> calls;
  ui::WebError lastError;
  bool allow = true;
  float heightAtFinish = 0;
};

class WebViewTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Serves `body` at `path` ("/web/a.html") with the Content-Type header given.
  std::string serve(const std::string& path, const std::string& body, const std::string& contentType = "text/html",
                    int status = 200);
  std::string serveFixture(const std::string& path, const std::string& file);
  std::string servePicture(const std::string& path, int width, int height, uint32_t argb);
  std::string urlOf(const std::string& path) const { return service_.rootUrl() + path.substr(1); }

  // Loads and runs the loop until the load has ended; true when it finished.
  bool load(const std::string& url);
  void settle();
  // A tap at a point of the window, as a finger would.
  void tap(gfx::Point p);
  bool tapLink(const std::string& text);
  std::string dumpedText() const;
  // The window drawn at scale 2 (640 x 1136 pixels).
  gfx::ImagePtr drawWindow();

  localservice::LocalService service_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::WebView> web_;
  std::shared_ptr<RecordingDelegate> delegate_;
};

}  // namespace webview_test
