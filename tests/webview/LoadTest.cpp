// Loads: the delegate's calls in order for each way a load ends, the dump's fields, and the
// charsets a page may come in.

#include "WebViewFixture.h"

#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/ViewDump.h"

namespace webview_test {
namespace {

using Calls = std::vector<std::string>;

// Four ways a first load ends, each in a new web view and delegate: finished, an HTTP error, a
// refused connection and a refusal by the delegate; each expected list is the delegate's record in
// order.
TEST_F(WebViewTest, DelegateCallsInOrder) {
  std::string ok = serve("/web/ok.html", "<p>fine</p>");
  std::string missing = serve("/web/missing.html", "<p>gone</p>", "text/html", 404);
  // A service started and then stopped leaves an address with nothing listening, which gives the
  // refused case.
  localservice::LocalService closed;
  ASSERT_TRUE(closed.start());
  std::string refused = closed.rootUrl() + "web/x.html";
  closed.stop();

  struct Case {
    std::string url;
    bool allow;
    Calls calls;
  };
  const Case cases[] = {
      {ok, true, {"should " + ok + " other", "start", "finish"}},
      {missing, true, {"should " + missing + " other", "start", "fail 5 404"}},
      {refused, true, {"should " + refused + " other", "start", "fail 2 0"}},
      {ok, false, {"should " + ok + " other"}},
  };
  for (const Case& c : cases) {
    auto web = std::make_shared<ui::WebView>(gfx::Rect(0, 0, 320, 568));
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->allow = c.allow;
    web->setDelegate(delegate);
    web->loadRequest(c.url);
    // isLoading is true right after loadRequest only when the delegate allowed the request; a
    // refused request never starts.
    EXPECT_EQ(web->isLoading(), c.allow) << c.url;
    settle();
    EXPECT_EQ(delegate->calls, c.calls) << c.url;
    EXPECT_FALSE(web->isLoading());
    // After a first load that did not finish the address stays empty, since there was no earlier
    // page to keep.
    EXPECT_EQ(web->url(), c.calls.back() == "finish" ? c.url : "") << "a failed first load shows nothing";
    // rfind at position 0 tests whether the last call starts with fail; every failure must carry a
    // description.
    if (c.calls.back().rfind("fail", 0) == 0) {
      EXPECT_FALSE(delegate->lastError.description.empty());
    }
  }
}

// A second request cancels the one in flight, which is recorded as fail 0 0 between the new
// request's should and its start; later a failed load and a stopped load both leave the first page
// shown.
TEST_F(WebViewTest, ANewLoadCancelsTheOneInFlightAndAFailureKeepsThePage) {
  std::string first = serve("/web/first.html", "<p>first page</p>");
  std::string second = serve("/web/second.html", "<p>second page</p>");
  ASSERT_TRUE(load(first));
  delegate_->calls.clear();
  web_->loadRequest(second);
  web_->loadRequest(first);
  settle();
  EXPECT_EQ(delegate_->calls, (Calls{"should " + second + " other", "start", "should " + first + " other",
                                     "fail 0 0", "start", "finish"}));

  // A 500 answer fails the load, but the address and text remain those of the first page.
  std::string missing = serve("/web/missing.html", "", "text/html", 500);
  EXPECT_FALSE(load(missing));
  EXPECT_EQ(web_->url(), first);
  EXPECT_EQ(dumpedText(), "first page");
  web_->loadRequest(second);
  web_->stopLoading();
  settle();
  EXPECT_EQ(delegate_->calls.back(), "fail 0 0");
  EXPECT_EQ(dumpedText(), "first page");
}

TEST_F(WebViewTest, ALoadLeftBehindStopsItsTransfers) {
  // Answers that would keep the loop busy for a minute unless their exchanges are cancelled.
  localservice::ScriptedAnswer slow;
  // A 60,000 ms delay, so any exchange still waiting on these answers would keep the loop from
  // going idle.
  slow.delayMs = 60'000;
  service_.setFixedAnswer("/web/slow.html", slow);
  service_.setFixedAnswer("/web/slow.png", slow);
  std::string pictured = serve("/web/pictured.html", "<p>pictured <img src=\"slow.png\"></p>");
  std::string plain = serve("/web/plain.html", "<p>plain</p>");
  web_->loadRequest(pictured);
  // Waits until the pictured page stops loading; its picture's slow fetch may still be
  // outstanding.
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !web_->isLoading(); }));
  web_->loadRequest(urlOf("/web/slow.html"));
  web_->loadRequest(plain);   // the slow page's fetch goes; then the pictured page's picture
  // runUntilIdle with 10 must return true: no exchange of the pages left behind may keep the loop
  // busy.
  EXPECT_TRUE(base::RunLoop::main().runUntilIdle(10));
  EXPECT_EQ(dumpedText(), "plain");
  EXPECT_EQ(delegate_->calls.back(), "finish");
}

TEST_F(WebViewTest, DumpShowsAddressStateAndCollapsedText) {
  std::string url = serve("/web/dump.html",
                          "<html><head><title>T</title><style>p{color:red}</style><script>var x=1;</script></head>"
                          "<body><h1>Head  line</h1>\n<p>one\n   two</p><ul><li>a</li><li>b</li></ul>"
                          "<div style=\"display:none\">hidden</div></body></html>");
  ASSERT_TRUE(load(url));
  base::Value tree = ui::dumpViewTree(*web_);
  EXPECT_EQ(tree.asDict().find("url")->asString(), url);
  EXPECT_FALSE(tree.asDict().find("canGoBack")->asBool());
  EXPECT_FALSE(tree.asDict().find("loading")->asBool());
  // Whitespace runs collapse to single spaces, and the title, style, script and the display:none
  // element are left out.
  EXPECT_EQ(dumpedText(), "Head line one two a b");
  EXPECT_GT(web_->scrollView()->contentSize().height, 100);
}

TEST_F(WebViewTest, LaysOutAgainWhenTheWidthChanges) {
  std::string url = serve("/web/long.html", longPage("Long", "", ""));
  ASSERT_TRUE(load(url));
  gfx::Size wide = web_->scrollView()->contentSize();
  EXPECT_EQ(wide.width, 320);
  web_->setFrame({0, 0, 200, 568});
  gfx::Size narrow = web_->scrollView()->contentSize();
  EXPECT_EQ(narrow.width, 200);
  // At 200 points the lines wrap more, so the page must be more than 1.3 times as tall.
  EXPECT_GT(narrow.height, wide.height * 1.3f);
  web_->setFrame({0, 0, 320, 568});
  // Back at 320 the content size equals the first layout exactly.
  EXPECT_EQ(web_->scrollView()->contentSize(), wide);

  // A page built at the old width while the width changed is laid out again when it is shown.
  std::string other = serve("/web/other.html", longPage("Other", "", ""));
  // The width changes while the other page is still loading; once it is shown, its content width
  // must be 200.
  web_->loadRequest(other);
  web_->setFrame({0, 0, 200, 568});
  settle();
  EXPECT_EQ(web_->url(), other);
  EXPECT_EQ(web_->scrollView()->contentSize().width, 200);
}

TEST_F(WebViewTest, ExternalStyleSheetsApplyAndAMissingOneIsLeftOut) {
  serve("/web/css/site.css", ".aside { display: none }\n", "text/css");
  std::string url = serve("/web/css/page.html",
                          "<link rel=\"stylesheet\" href=\"site.css\"><link rel=\"stylesheet\" href=\"gone.css\">"
                          "<p>shown</p><p class=\"aside\">hidden by the sheet</p>");
  ASSERT_TRUE(load(url));
  EXPECT_EQ(dumpedText(), "shown");
  // Each sheet is requested exactly once, the missing one included, and the missing one does not
  // stop the page.
  EXPECT_EQ(service_.requestCount("/web/css/site.css"), 1u);
  EXPECT_EQ(service_.requestCount("/web/css/gone.css"), 1u);
}

TEST_F(WebViewTest, LoadHtmlStringResolvesAgainstItsBase) {
  servePicture("/web/pics/a.png", 40, 30, 0xff0000ff);
  // The picture's relative path resolves against the given base, so /web/pics/a.png is fetched,
  // and the base address is what the delegate is asked about.
  web_->loadHTMLString("<p>given <img src=\"pics/a.png\"></p>", urlOf("/web/index.html"));
  settle();
  EXPECT_EQ(delegate_->calls, (Calls{"should " + urlOf("/web/index.html") + " other", "start", "finish"}));
  EXPECT_EQ(service_.requestCount("/web/pics/a.png"), 1u);
  EXPECT_EQ(dumpedText(), "given");
}

// One way a page names its charset: the content-type header, the body (possibly with a meta tag),
// and text expected in the UTF-8 dump.
struct CharsetCase {
  const char* name;
  const char* contentType;
  std::string body;
  const char* expected;   // a part of the dumped text
};

TEST_F(WebViewTest, DecodesTheCharsetThePageNames) {
  const std::string gbk = "\xD6\xD0\xCE\xC4";   // 中文 in GBK
  // The same two characters in UTF-8; most cases expect exactly these in the dump.
  const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";
  // The header wins over a meta tag, an unknown label falls back to UTF-8, four bytes that are not
  // UTF-8 become four replacement characters, and a GBK lead byte left alone at the end becomes
  // one.
  const CharsetCase cases[] = {
      {"utf-8 header", "text/html; charset=utf-8", "<p>" + utf8 + "</p>", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"gbk header", "text/html; charset=GBK", "<p>" + gbk + "</p>", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"gb18030 header", "text/html;charset=\"gb18030\"", "<p>" + gbk + "</p>", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"meta charset", "text/html", "<meta charset=gbk><p>" + gbk + "</p>", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"meta http-equiv", "text/html",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><p>" + gbk + "</p>",
       "\xE4\xB8\xAD\xE6\x96\x87"},
      {"header wins over meta", "text/html; charset=utf-8", "<meta charset=gbk><p>" + utf8 + "</p>",
       "\xE4\xB8\xAD\xE6\x96\x87"},
      {"latin-1", "text/html; charset=iso-8859-1", "<p>caf\xE9</p>", "caf\xC3\xA9"},
      {"unknown label", "text/html; charset=x-nonsense", "<p>" + utf8 + "</p>", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"none named", "text/html", "<p>" + utf8 + "</p>", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"utf-8 that is not", "text/html; charset=utf-8", "<p>a" + gbk + "b</p>",
       "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
      {"gbk cut short", "text/html; charset=gbk", "<p>x" + gbk + "\xD6", "x\xE4\xB8\xAD\xE6\x96\x87\xEF\xBF\xBD"},
  };
  // All cases share one address, each serve replacing the body and the content type.
  for (const CharsetCase& c : cases) {
    std::string url = serve("/web/charset.html", c.body, c.contentType);
    ASSERT_TRUE(load(url)) << c.name;
    EXPECT_NE(dumpedText().find(c.expected), std::string::npos) << c.name << ": " << dumpedText();
  }
}

TEST_F(WebViewTest, TelAndMailLinksGoToTheHostOthersDoNothing) {
  std::vector<std::string> opened;
  ui::Application::shared().setOpenURLHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  std::string url = serve("/web/links.html",
                          "<p><a href=\"tel:10086\">call</a></p><p><a href=\"mailto:a@b.example\">mail</a></p>"
                          "<p><a href=\"javascript:alert(1)\">script</a></p><p><a href=\"ftp://x/\">ftp</a></p>");
  ASSERT_TRUE(load(url));
  delegate_->calls.clear();
  // Each link is found and tapped; tel and mailto go to the application's open handler, while
  // javascript and ftp are dropped.
  for (const char* text : {"call", "mail", "script", "ftp"}) EXPECT_TRUE(tapLink(text)) << text;
  EXPECT_EQ(opened, (std::vector<std::string>{"tel:10086", "mailto:a@b.example"}));
  // None of the four taps reaches the delegate or leaves the page.
  EXPECT_TRUE(delegate_->calls.empty());
  EXPECT_EQ(web_->url(), url);
  // Clears the handler again, since the Application object is shared.
  ui::Application::shared().setOpenURLHandler({});
}

}  // namespace
}  // namespace webview_test
