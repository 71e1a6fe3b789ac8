// Link taps and the back history: each tap keeps the page left behind with its offset; going
// back brings the pages back at those offsets. Fragment links scroll within the page.

#include "WebViewFixture.h"

namespace webview_test {
namespace {

// Two link taps then two back steps: each page's scroll offset when it was left (120 on the first,
// 90 on the second) must come back with it, while a page reached by a link starts at the top.
TEST_F(WebViewTest, LinkLinkBackBackRestoresAddressesAndOffsets) {
  std::string first = serve("/web/h/history1.html", longPage("First", "to the second page", "history2.html"));
  std::string second =
      serve("/web/h/history2.html", longPage("Second", "to the third page", "deeper/history3.html?from=2"));
  std::string third = serve("/web/h/deeper/history3.html", longPage("Third", "", ""));
  ASSERT_TRUE(load(first));
  auto scroll = web_->scrollView();
  scroll->setContentOffset({0, 120});
  ASSERT_TRUE(tapLink("to the second page"));
  EXPECT_EQ(web_->url(), second);
  EXPECT_TRUE(web_->canGoBack());
  EXPECT_EQ(scroll->contentOffset().y, 0);
  scroll->setContentOffset({0, 90});
  ASSERT_TRUE(tapLink("to the third page"));
  // The link's query is kept in the address and reaches the service as sent.
  EXPECT_EQ(web_->url(), third + "?from=2");
  EXPECT_EQ(service_.lastRequestTo("/web/h/deeper/history3.html")->queryValue("from"), "2");

  // Cleared so the expected list holds only the two back steps, each asked of the delegate as a
  // back navigation and then started and finished.
  delegate_->calls.clear();
  web_->goBack();
  settle();
  EXPECT_EQ(web_->url(), second);
  EXPECT_EQ(scroll->contentOffset().y, 90);
  EXPECT_TRUE(web_->canGoBack());
  web_->goBack();
  settle();
  EXPECT_EQ(web_->url(), first);
  EXPECT_EQ(scroll->contentOffset().y, 120);
  EXPECT_FALSE(web_->canGoBack());
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"should " + second + " back", "start", "finish",
                                                        "should " + first + " back", "start", "finish"}));
}

TEST_F(WebViewTest, AFailedOrRefusedLinkLeavesTheHistoryAlone) {
  std::string first = serve("/web/h/history1.html", longPage("First", "to the second page", "history2.html"));
  // The second page answers 404, so following the link fails and the history and address stay at
  // the first page.
  serve("/web/h/history2.html", "", "text/html", 404);
  ASSERT_TRUE(load(first));
  ASSERT_TRUE(tapLink("to the second page"));
  EXPECT_FALSE(web_->canGoBack());
  EXPECT_EQ(web_->url(), first);
  // The delegate now refuses: the tap is offered to it as a link navigation and no load starts.
  delegate_->allow = false;
  ASSERT_TRUE(tapLink("to the second page"));
  EXPECT_FALSE(web_->isLoading());
  EXPECT_EQ(delegate_->calls.back(), "should " + urlOf("/web/h/history2.html") + " link");
}

TEST_F(WebViewTest, FragmentLinksScrollWithinThePage) {
  std::string body = "<p><a href=\"#end\">to the end</a></p>";
  for (int i = 0; i < 60; ++i) body += "<p>filler line</p>";
  body += "<h2 id=\"end\">The end</h2><p><a href=\"#\">top</a> <a href=\"#Top\">also top</a></p>";
  std::string url = serve("/web/fragment.html", body);
  ASSERT_TRUE(load(url));
  delegate_->calls.clear();
  ASSERT_TRUE(tapLink("to the end"));
  float y = web_->scrollView()->contentOffset().y;
  EXPECT_GT(y, 1000);
  // Jumping to a fragment asks the delegate nothing and adds no history entry.
  EXPECT_TRUE(delegate_->calls.empty());
  EXPECT_FALSE(web_->canGoBack());
  EXPECT_NE(dumpedText().find("The end"), std::string::npos);
  // Both an empty fragment and one naming no element (the page's only id is end) must scroll back
  // to the top.
  for (const char* top : {"top", "also top"}) {
    web_->scrollView()->setContentOffset({0, y});
    ASSERT_TRUE(tapLink(top));
    EXPECT_EQ(web_->scrollView()->contentOffset().y, 0) << top;
  }

  // An address with a fragment opens the page there.
  ASSERT_TRUE(load(url + "#end"));
  // Loading the address with #end lands at the same offset the in-page jump reached.
  EXPECT_EQ(web_->scrollView()->contentOffset().y, y);
}

}  // namespace
}  // namespace webview_test
