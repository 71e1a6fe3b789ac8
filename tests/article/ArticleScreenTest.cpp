// The article screen opened from the feed: its address, its bars and buttons, the scroll rules,
// the keyboard, leaving, posting a comment from the bar and opening the comment drawer.

#include <fmt/format.h>

#include "ArticleFixture.h"
#include "base/RunLoop.h"
#include "controller/TNProfitViewController.h"
#include "gfx/Image.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/Window.h"

namespace {

using localservice::ScriptedAnswer;
using Side = kit::DrawerController::Side;

// Gives the Normal-state background image name for a button, or the image name for an image view.
// Any other view, or a missing image, gives "".
std::string imageName(const std::shared_ptr<ui::View>& v) {
  if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) {
    auto image = b->backgroundImageForState(ui::ControlState::Normal);
    return image ? image->name() : "";
  }
  if (auto i = std::dynamic_pointer_cast<ui::ImageView>(v)) return i->image() ? i->image()->name() : "";
  return "";
}

class ArticleScreen : public ArticleFixture {
protected:
  // This reads the model frame; the presentation frame can differ mid-animation.
  float barY() const { return detail->_sendView->frame().y(); }
  bool barsHidden() const {
    const bool navHidden = centre()->isNavigationBarHidden();
    // The navigation bar and the back button must hide together, so every call also checks that
    // they agree.
    EXPECT_EQ(navHidden, detail->backBottomBtn->isHidden());
    return navHidden;
  }
  bool fieldEditing() const { return detail->sendField->isFirstResponder(); }
};

}  // namespace

TEST_F(ArticleScreen, TheAddressCarriesTheArticleIdAndTheReadingMode) {
  launchFeed();
  const std::string base = TNRequestManager::baseAddress();
  struct Case {
    bool advertised;
    bool model;
    std::string query;
  };
  const Case cases[] = {
      {false, false, "newsid=2&model=0"},
      {false, true, "newsid=2&model=1"},
      {true, false, "newsid=901&model=0"},
      {true, true, "newsid=901&model=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("advertised {} model {}", c.advertised, c.model));
    UserAccount::instance()->setModel(c.model);
    // Advertised item 1 is expected to carry news id 901, and feed row 1 news id 2.
    if (c.advertised) openAdvertisement(1);
    else openRow(1);
    ASSERT_TRUE(detail);
    const std::string expected = base + "/newscontent.php?" + c.query;
    EXPECT_EQ(detail->detailUrl(), expected);
    auto fetched = service->lastRequestTo("newscontent.php");
    ASSERT_TRUE(fetched);
    // The query is rebuilt from the parsed values, so the comparison does not depend on parameter
    // order. rawPath keeps the double slash.
    EXPECT_EQ(fetched->rawPath + "?newsid=" + fetched->queryValue("newsid").value_or("?") + "&model=" +
                  fetched->queryValue("model").value_or("?"),
              "/app//newscontent.php?" + c.query);
    // Fixed at load: a later change of the mode changes neither the page nor the address.
    UserAccount::instance()->setModel(!c.model);
    EXPECT_EQ(detail->detailUrl(), expected);
    // The pop is not animated, and idle lets it finish before the next case opens another article.
    centre()->popViewController(false);
    idle();
  }
}

TEST_F(ArticleScreen, BarsAndButtonsSitWhereTheViewHeightAtLoadPutsThem) {
  for (auto screen : {host::Options::Screen::Tall, host::Options::Screen::Short}) {
    SCOPED_TRACE(screen == host::Options::Screen::Tall ? "tall" : "short");
    launchFeed(screen);
    openRow(0);
    ASSERT_TRUE(detail);
    // The view height is the screen height less 20: 568 - 20 = 548 on the tall screen, 480 - 20 =
    // 460 on the short one.
    const float v = screen == host::Options::Screen::Tall ? 548 : 460;
    EXPECT_EQ(detail->webView->frame(), gfx::Rect(0, 0, 320, v));
    EXPECT_EQ(detail->_sendView->frame(), gfx::Rect(0, v - 44, 320, 44));
    EXPECT_EQ(detail->_sendView->backgroundColor(), gfx::Color::black());
    // The 65-point button's bottom sits at v - 54, ten points above the 44-point bar.
    EXPECT_EQ(detail->backBottomBtn->frame(), gfx::Rect(245, v - 119, 65, 65));
    EXPECT_EQ(imageName(detail->backBottomBtn), "detail_Back");

    const auto& bar = detail->_sendView->subviews();
    ASSERT_EQ(bar.size(), 4u);
    // Children in order: the border image, the field over it, the send icon and the share icon.
    const gfx::Rect frames[] = {{5, 7, 230, 40}, {5, 3, 230, 40}, {245, 13, 30.5f, 17.5f}, {285, 10, 25, 20}};
    const char* images[] = {"contextBorder.png", "", "context.png", "contextShare.png"};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(bar[i]->frame(), frames[i]) << "child " << i;
      EXPECT_EQ(imageName(bar[i]), images[i]) << "child " << i;
    }
    EXPECT_EQ(bar[1], detail->sendField);
    EXPECT_EQ(detail->sendField->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(detail->sendField->borderStyle(), ui::TextBorderStyle::None);
    EXPECT_EQ(detail->sendField->contentVerticalAlignment(), ui::ContentVerticalAlignment::Center);
    EXPECT_EQ(detail->sendField->placeholder(), "");

    auto& item = detail->navigationItem();
    ASSERT_TRUE(item.leftBarButtonItem() && item.rightBarButtonItem());
    EXPECT_EQ(item.leftBarButtonItem()->customView()->frame().size, gfx::Size(23, 18.5f));
    EXPECT_EQ(imageName(item.leftBarButtonItem()->customView()), "contextBack.png");
    EXPECT_EQ(imageName(item.rightBarButtonItem()->customView()), "contextButton.png");
    EXPECT_EQ(item.titleView()->frame().size, gfx::Size(95, 18));
    EXPECT_EQ(imageName(item.titleView()), "TALUNO_LOGO.png");

    // The comment list is the right drawer while the article is shown.
    EXPECT_EQ(drawer->rightDrawerViewController(), detail->_comment);
    // Feed row 0 carries news id "1".
    EXPECT_EQ(detail->_comment->newsId(), "1");
    // Restarting the harness lets the next screen size launch from scratch.
    TearDown();
    SetUp();
  }
}

TEST_F(ArticleScreen, MoreThanTwentyFivePointsDecideAndOnlyADecisionMovesTheMark) {
  launchFeed();
  openRow(0);
  auto page = detail->webView->scrollView();
  page->setContentSize({320, 5000});
  page->setContentOffset({0, 0});
  idle();
  ASSERT_EQ(detail->_lastPosition, 0);
  struct Step {
    float offset;
    bool raiseKeyboard;
    bool hidden;
    int last;
    bool editing;
  };
  // _lastPosition holds the truncated offset. Only a move of more than 25 points from it counts as
  // a decision and updates it. A move down hides the bars and drops the keyboard; a move up shows
  // them and leaves the keyboard alone.
  const Step steps[] = {
      {24, false, false, 0, false},  {25, true, false, 0, true},    // no decision: the keyboard stays
      {26, false, true, 26, false},                                // down 26: hidden, keyboard dropped
      {51, false, true, 26, false},  {52.9f, false, true, 52, false},   // 25 more: nothing; 26 (truncated): hide again
      {28, false, true, 52, false},  {27, false, true, 52, false},     // up 24, up 25: nothing
      {26, true, false, 26, true},                                 // up 26: shown, the keyboard left alone
      {0.5f, false, false, 0, true},                               // truncated to 0: up 26 again
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(fmt::format("offset {}", s.offset));
    if (s.raiseKeyboard) detail->sendField->becomeFirstResponder();
    page->setContentOffset({0, s.offset});
    idle();
    EXPECT_EQ(detail->_lastPosition, s.last);
    EXPECT_EQ(barsHidden(), s.hidden);
    EXPECT_EQ(fieldEditing(), s.editing);
    if (s.hidden) {
      // Hidden bars sit at the window's bottom edge, 568, just off screen.
      EXPECT_EQ(barY(), 568);
    }
  }
  detail->sendField->resignFirstResponder();
  idle();
  // With the bars shown and the keyboard down, the bar is back at 568 - 44 = 524.
  EXPECT_EQ(barY(), 524);
}

TEST_F(ArticleScreen, ADecelerationEndingAtMinusTwentyShowsTheBars) {
  launchFeed();
  openRow(0);
  struct Case {
    float offset;
    bool hiddenBefore;
    bool hiddenAfter;
  };
  // Both slides take 0.2 s.
  detail->hideSendView();
  // One tenth of a second into the 0.2 s slide, the presented bar lies strictly between the bounds
  // checked below.
  script("wait 0.1\n");
  const float midway = detail->_sendView->presentationFrameInWindow().y();
  EXPECT_GT(midway, 504);
  EXPECT_LT(midway, 568);
  script("wait 0.11\n");
  EXPECT_EQ(detail->_sendView->presentationFrameInWindow().y(), 568);

  // An offset of -20 or less shows the bars whether or not they were hidden. -19.5 and 0 leave
  // hidden bars hidden.
  const Case cases[] = {{-20.0f, true, false}, {-20.0f, false, false}, {-19.5f, true, true}, {0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("offset {} hidden {}", c.offset, c.hiddenBefore));
    if (c.hiddenBefore) detail->hideSendView();
    else detail->showSendView();
    idle();
    // A stand-alone scroll view serves only to carry the offset into the delegate method.
    ui::ScrollView probe;
    probe.setContentOffset({0, c.offset});
    detail->scrollViewDidEndDecelerating(probe);
    idle();
    EXPECT_EQ(barsHidden(), c.hiddenAfter);
    EXPECT_EQ(barY(), c.hiddenAfter ? 568 : 524);
  }
}

TEST_F(ArticleScreen, EachAppearanceMakesItsListTheDrawerAndLoadsItQuietly) {
  launchFeed();
  signIn();
  enqueueList(listAnswer(1));
  // Two answers are queued: the first serves the load when the article opens, the second its
  // reappearance after the pop.
  enqueueList(listAnswer(3));
  openRow(1);
  auto list = detail->_comment;
  ASSERT_TRUE(list);
  EXPECT_EQ(list->commentArray().size(), 1u);
  // The drawer is pointed elsewhere, so that reappearing must set the list back as the right
  // drawer.
  drawer->setRightDrawerViewController(app->profitViewController());

  centre()->pushViewController(std::make_shared<TNRootViewController>(), false);
  centre()->popViewController(false);
  idle();
  EXPECT_EQ(detail->_comment, list) << "created once";
  EXPECT_EQ(drawer->rightDrawerViewController(), list);
  // One list request is sent per appearance.
  EXPECT_EQ(service->requestCount("commentlist.php"), 2u);
  EXPECT_EQ(list->commentArray().size(), 3u);
  EXPECT_EQ(openSide(), Side::None) << "a quiet load never opens the drawer";
}

TEST_F(ArticleScreen, TheKeyboardOfAnyFieldCarriesTheBar) {
  for (auto screen : {host::Options::Screen::Tall, host::Options::Screen::Short}) {
    const float h = screen == host::Options::Screen::Tall ? 568 : 480;
    SCOPED_TRACE(h);
    launchFeed(screen);
    openRow(0);
    EXPECT_EQ(barY(), h - 20 - 44);   // V - 44 until the keyboard or the scroll rules move it
    detail->sendField->becomeFirstResponder();
    idle();
    // The 216-point keyboard carries the bar on top of it.
    EXPECT_EQ(barY(), h - 216 - 44);
    detail->sendField->resignFirstResponder();
    idle();
    EXPECT_EQ(barY(), h - 44);

    // This field belongs to no article. The bar still follows its keyboard, so any first
    // responder's keyboard moves the bar.
    auto elsewhere = std::make_shared<ui::TextField>(gfx::Rect{10, 100, 100, 30});
    window->addSubview(elsewhere);
    elsewhere->becomeFirstResponder();
    idle();
    EXPECT_EQ(barY(), h - 216 - 44);
    elsewhere->resignFirstResponder();
    idle();
    EXPECT_EQ(barY(), h - 44);
    elsewhere->removeFromSuperview();
    TearDown();
    SetUp();
  }
}

TEST_F(ArticleScreen, BackOnTheFirstPageClosesTheDrawerThenLeaves) {
  launchFeed();
  openRow(0);
  drawer->openDrawerSide(Side::Right, true);
  idle();
  ASSERT_EQ(openSide(), Side::Right);
  detail->back();
  // The first back only closes the drawer, so the stack still holds both the feed and the article.
  EXPECT_EQ(centre()->viewControllers().size(), 2u) << "the drawer closes first";
  detail->back();   // a second tap before the pop leaves only once
  idle();
  EXPECT_EQ(openSide(), Side::None);
  EXPECT_EQ(centre()->viewControllers().size(), 1u);
  // Leaving puts the profit controller back as the right drawer.
  EXPECT_EQ(drawer->rightDrawerViewController(), app->profitViewController());

  // The screen and its list end when they leave the stack and the drawer.
  std::weak_ptr<TNDetailViewController> screen = detail;
  std::weak_ptr<TNCommentViewController> list = detail->_comment;
  // Once the fixture's own reference is dropped, expiry shows that nothing else keeps the screen
  // or its list alive.
  detail.reset();
  idle();
  EXPECT_TRUE(screen.expired());
  EXPECT_TRUE(list.expired());
}

TEST_F(ArticleScreen, BackOnAPageReachedThroughALinkGoesBackInTheHistory) {
  ScriptedAnswer first;
  first.contentType = "text/html; charset=utf-8";
  // The link points to another article address, which loads inside the same web view.
  first.body = "<html><body><h1>第一页</h1><p><a href=\"/app//newscontent.php?newsid=2&amp;model=0\">下一篇</a></p>"
               "</body></html>";
  launchFeed();
  service->enqueue("newscontent.php", first);
  openRow(0);
  ASSERT_NE(detail->webView->text().find("第一页"), std::string::npos);
  // The script taps the link text, then idles for the page to load.
  script("tapText 下一篇\nidle 20\n");
  ASSERT_TRUE(detail->webView->canGoBack());
  const std::string linked = detail->webView->url();
  EXPECT_NE(linked, detail->detailUrl());

  detail->back();
  idle();
  // The first back steps the web history back to the article's own address instead of leaving.
  EXPECT_EQ(detail->webView->url(), detail->detailUrl());
  EXPECT_EQ(centre()->topViewController(), detail) << "the screen stays";
  EXPECT_FALSE(detail->webView->canGoBack());
  detail->back();
  idle();
  EXPECT_EQ(centre()->viewControllers().size(), 1u);
}

TEST_F(ArticleScreen, TheCommentButtonOpensTheDrawerSignedOutAndAfterTheReloadSignedIn) {
  launchFeed();
  openRow(0);
  // Signed out, no list request is sent and the drawer opens at once.
  detail->comment();
  idle();
  EXPECT_EQ(openSide(), Side::Right);
  EXPECT_EQ(service->requestCount("commentlist.php"), 0u);
  drawer->closeDrawerAnimated(false);
  idle();

  signIn();
  enqueueList(listAnswer(2));
  detail->comment();
  // Signed in, the drawer waits for the reloaded list.
  EXPECT_EQ(openSide(), Side::None) << "not before the list has arrived";
  idle();
  EXPECT_EQ(openSide(), Side::Right);
  EXPECT_EQ(detail->_comment->commentArray().size(), 2u);

  enqueueList(R"({"status": 0, "errorMsg": "评论加载失败"})");
  detail->comment();   // the drawer is open: a failed reload leaves it so
  idle();
  EXPECT_EQ(openSide(), Side::Right);
  // The errorMsg of a failed answer is shown as the toast.
  EXPECT_EQ(notices(), std::vector<std::string>{"评论加载失败"});
}

TEST_F(ArticleScreen, AQuietLoadAnsweredDuringAReloadOpensTheDrawerOnlyOnce) {
  struct Case {
    int quietDelayMs, reloadDelayMs;
  };
  // Queued answers serve the requests in order. The quiet load gets the one-row answer with the
  // first delay, and the reload gets the two-row answer with the second. The two cases swap which
  // answer arrives last.
  for (const Case c : {Case{600, 0}, Case{0, 600}}) {
    SCOPED_TRACE(fmt::format("quiet {} ms, reload {} ms", c.quietDelayMs, c.reloadDelayMs));
    launchFeed();
    signIn();
    auto screen = std::make_shared<TNDetailViewController>();
    screen->setItem(main->news_Array()[0]);
    enqueueList(listAnswer(1), c.quietDelayMs);
    enqueueList(listAnswer(2), c.reloadDelayMs);
    centre()->pushViewController(screen, false);   // appears: the quiet load leaves
    detail = screen;
    // The test waits up to 10 for the quiet request to go out, so the reload starts while it is
    // still pending.
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return service->requestCount("commentlist.php") == 1; }, 10));
    detail->comment();
    idle();
    EXPECT_EQ(service->requestCount("commentlist.php"), 2u);
    EXPECT_EQ(openSide(), Side::Right) << "toggled once";
    EXPECT_EQ(detail->_comment->commentArray().size(), 2u) << "the reload's rows, sent last";
    TearDown();
    SetUp();
  }
}

TEST_F(ArticleScreen, SendingFromTheBar) {
  launchFeed();
  openRow(2);
  struct Case {
    const char* name;
    bool signedIn;
    std::string text;
    std::optional<ScriptedAnswer> answer;
    std::vector<std::string> notices;
    bool posted, cleared, drawerOpens, keyboardStays;
  };
  ScriptedAnswer ok = ScriptedAnswer::json(R"({"status": 1, "result": "评论成功"})");
  ScriptedAnswer refused = ScriptedAnswer::json(R"({"status": 0, "errorMsg": "评论太频繁"})");
  ScriptedAnswer cut = ok;
  cut.cutOffAfter = 10;
  ScriptedAnswer late = ok;
  // The cut and late answers differ from ok only in cutOffAfter and delayMs. The 3000 ms delay
  // outlasts the 1 s timeout set below.
  late.delayMs = 3000;
  const Case cases[] = {
      {"signed out", false, "好文", std::nullopt, {"请先登录！"}, false, false, false, true},
      {"text", true, "好文章 <b>赞</b> 👍", ok, {"评论成功"}, true, true, true, false},
      {"empty text", true, "", ok, {"评论成功"}, true, true, true, false},
      {"refused", true, "再评一次", refused, {"评论太频繁"}, true, false, false, true},
      {"cut off", true, "再评一次", cut, {"网络错误!"}, true, false, false, true},
      {"time-out", true, "再评一次", late, {"网络错误!"}, true, false, false, true},
  };
  const double timeout = TNBaseRequestManager::requestTimeout();
  // A short timeout makes the late case fail quickly; the old value is restored after the loop.
  TNBaseRequestManager::setRequestTimeout(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The signed-out case clears the session id.
    UserAccount::instance()->setSession_id(c.signedIn ? std::optional<std::string>("token-9") : std::nullopt);
    if (c.answer) service->enqueue("comment.php", *c.answer);
    // This list answer serves the reload after a successful post; clearScript drops it when it
    // goes unused.
    enqueueList(listAnswer(3));
    const size_t postsBefore = service->requestCount("comment.php");
    detail->sendField->becomeFirstResponder();
    detail->sendField->setText(c.text);
    detail->send();
    idle();
    EXPECT_EQ(notices(), c.notices);
    EXPECT_EQ(service->requestCount("comment.php") - postsBefore, c.posted ? 1u : 0u);
    if (c.posted) {
      auto form = service->lastRequestTo("comment.php")->form;
      // The form carries the session token, news id 3 for row 2, and the text exactly as typed,
      // markup and emoji included.
      EXPECT_EQ(form, (localservice::FormFields{{"sign", "token-9"}, {"newsid", "3"}, {"comment", c.text}}));
    }
    EXPECT_EQ(detail->sendField->text(), c.cleared ? "" : c.text);
    EXPECT_EQ(openSide(), c.drawerOpens ? Side::Right : Side::None);
    EXPECT_EQ(fieldEditing(), c.keyboardStays);
    // Next case: toasts gone, drawer closed, keyboard down, answers unused dropped.
    detail->sendField->resignFirstResponder();
    drawer->closeDrawerAnimated(false);
    // Waiting three seconds lets the toasts vanish before the next case.
    script("wait 3\nidle\n");
    service->clearScript("commentlist.php");
  }
  TNBaseRequestManager::setRequestTimeout(timeout);
}

TEST_F(ArticleScreen, AReaderScrollsTheBarsAwayAndBackAndPostsThroughTheScript) {
  launchFeed();
  signIn();
  enqueueList(listAnswer(1));
  // The tap lands on a feed row, and the waits let the article load.
  script("tap 160 320\nwait 1\nidle 20\n");
  detail = std::dynamic_pointer_cast<TNDetailViewController>(centre()->topViewController());
  ASSERT_TRUE(detail);
  ASSERT_FALSE(detail->webView->text().empty());

  // Dragging up by 200 points scrolls the page down, which hides the bars.
  script("drag 160 450 160 250 0.4 hold\nwait 1\nidle\n");
  EXPECT_TRUE(barsHidden());
  EXPECT_EQ(barY(), 568);
  script("drag 160 250 160 450 0.4 hold\nwait 1\nidle\n");
  EXPECT_FALSE(barsHidden());
  EXPECT_EQ(barY(), 524);

  enqueuePost(R"({"status": 1, "result": "评论成功"})");
  enqueueList(listAnswer(2));
  // The bar spans 524 to 568, so y 546 hits the field; the typed text goes into it.
  script("tap 100 546\ntype 好文章\nwait 1\n");
  // The keyboard raises the bar to 568 - 216 - 44 = 308.
  EXPECT_EQ(barY(), 568 - 216 - 44);
  // With the bar at 308, the send icon spans x 245 to 275.5 and y 321 to 338.5, so this tap sends
  // the comment.
  script("tap 260 330\nidle 20\nwait 1\nidle\n");
  ASSERT_EQ(service->requestCount("comment.php"), 1u);
  EXPECT_EQ(service->lastRequestTo("comment.php")->field("comment"), "好文章");
  EXPECT_EQ(notices(), std::vector<std::string>{"评论成功"});
  // The harness dump reports which drawer side is open and which controllers fill it.
  EXPECT_EQ(dump()["drawer"]["open"].asString(), "right");
  EXPECT_EQ(dump()["drawer"]["right"][0].asString(), "TNCommentViewController");
  EXPECT_EQ(detail->_comment->commentArray().size(), 2u);
  EXPECT_EQ(barY(), 524);
}
