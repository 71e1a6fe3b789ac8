// A reader's tour through every screen, in one run of the app against the local service's demo
// data: the feed, its paging and carousel, an article with its bars, a link and back, the
// comments, sharing, registering with a code, signing out and in, the earnings pages, the user
// centre's switch, cache, about page and call, and signing out again. Input goes only through
// the host's script (taps, drags, typing, time); each step is checked from the dump, the
// requests the service saw and the files the app wrote.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "AccountFixture.h"
#include "BuildConfig.h"
#include "base/Json.h"
#include "kit/ShareOutbox.h"
#include "model/ItemModel/UserAccount.h"

namespace {

namespace fs = std::filesystem;
using localservice::LocalService;

// Helpers that read the app's dump as base::Value and drive input through the fixture's script.
class Tour : public AccountFixture {
protected:
  // Copies of the first node that passes `test`, or null values, so that a missing node fails
  // a check instead of the test.
  static base::Value find(const base::Value& state, const std::function<bool(const base::Value&)>& test) {
    // Searches only the view tree and returns a copy, so the result outlives the dump it came
    // from.
    const base::Value* node = findNode(state["view"], test);
    return node ? *node : base::Value();
  }
  static base::Value withText(const base::Value& state, const std::string& text) {
    return find(state, [&](const base::Value& n) { return n["text"].asString() == text && !n["hidden"].asBool(); });
  }
  // True only for a node whose text matches exactly and that is not hidden.
  static bool shows(const base::Value& state, const std::string& text) { return !withText(state, text).isNull(); }
  static base::Value withOutlet(const base::Value& state, const std::string& outlet) {
    return find(state, [&](const base::Value& n) { return n["outlet"].asString() == outlet; });
  }
  static base::Value withImage(const base::Value& state, const std::string& image) {
    // The image name can be a full URL for a picture loaded from the service.
    return find(state, [&](const base::Value& n) { return n["image"].asString() == image && !n["hidden"].asBool(); });
  }
  static base::Value ofClass(const base::Value& state, const std::string& cls) {
    // The hidden flag is not checked here, unlike withText and withImage.
    return find(state, [&](const base::Value& n) { return n["class"].asString() == cls; });
  }
  static std::vector<std::string> names(const base::Value& list) {
    std::vector<std::string> out;
    for (const base::Value& v : list.asArray()) out.push_back(v.asString());
    return out;
  }
  static std::vector<std::string> stack(const base::Value& state, const char* side) {
    // The controller names on one side of the drawer, with the one pushed last at the end, for
    // example {"TNMainViewController", "TNDetailViewController"}.
    return names(state["drawer"][side]);
  }

  // A finger on the centre of the part of a node of the dump that is on the screen.
  void tapOn(const base::Value& node, const std::string& what) {
    ASSERT_FALSE(node.isNull()) << "nothing to tap: " << what;
    const base::Value& f = node["frame"];
    // The frame is [x, y, width, height], clipped to the 320 by 568 point screen. For example, a
    // frame of {-20, 500, 100, 100} becomes x 0..80 and y 500..568, and the tap lands at (40,
    // 534).
    const double x0 = std::max(f[0].asDouble(), 0.0), x1 = std::min(f[0].asDouble() + f[2].asDouble(), 320.0);
    const double y0 = std::max(f[1].asDouble(), 0.0), y1 = std::min(f[1].asDouble() + f[3].asDouble(), 568.0);
    // A fatal failure here returns only from this helper. The tour goes on and fails at a later
    // check.
    ASSERT_TRUE(x0 < x1 && y0 < y1) << what << " is off the screen";
    script(fmt::format("tap {} {}\nidle 20", (x0 + x1) / 2, (y0 + y1) / 2));
  }
  // Each of these takes a fresh dump, so it taps where the node is now.
  void tapOutlet(const std::string& outlet) { tapOn(withOutlet(dump(), outlet), outlet); }
  void tapImage(const std::string& image) { tapOn(withImage(dump(), image), image); }
  void typeInto(const std::string& outlet, const std::string& text) {
    tapOutlet(outlet);
    // The text goes to whichever field the tap focused.
    script(fmt::format("type \"{}\"", text));
  }
  // The front alert's button with that title.
  void answerAlert(const std::string& button) { script(fmt::format("tapText {}\nidle 20\nwait 1", button)); }

  // The user centre's sign-out row, confirmed: the account file and the stored credentials go.
  void signOut() {
    // Expects exactly one alert asking to confirm, then the success toast. After the wait, the
    // account file and both stored credentials must be gone.
    tapImage("loginOut.png");
    const base::Value asked = dump();
    ASSERT_EQ(asked["alerts"].asArray().size(), 1u);
    EXPECT_EQ(asked["alerts"][0]["title"].asString(), "确定要退出登录？");
    script("tapText 确定\nidle 20");
    EXPECT_EQ(names(dump()["toasts"]), std::vector<std::string>{"退出登录成功 !"});
    script("wait 1\nidle 20");
    EXPECT_FALSE(fs::exists(UserAccount::savePath()));
    EXPECT_TRUE(defaultsFile()["useremail"].isNull());
    EXPECT_TRUE(defaultsFile()["password"].isNull());
    script("wait 2\nidle 20");
  }

  static std::vector<std::string> outbox() {
    std::vector<std::string> files;
    std::error_code ec;
    // A missing folder gives an empty list. Sorting makes the comparison independent of directory
    // order.
    for (const auto& e : fs::directory_iterator(kit::ShareOutbox::folder(), ec)) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    return files;
  }
  static base::Value readJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file is read as empty text, and the parsed value is then whatever parseJson gives
    // for that.
    return base::parseJson(text).value;
  }
};

TEST_F(Tour, AReaderGoesThroughEveryScreen) {
  prepare();
  launch();
  script("idle 20");

  {
    SCOPED_TRACE("launch and feed");
    const base::Value state = dump();
    EXPECT_EQ(stack(state, "centre"), std::vector<std::string>{"TNMainViewController"});
    EXPECT_EQ(stack(state, "left"), std::vector<std::string>{"TNUserViewController"});
    EXPECT_EQ(stack(state, "right"), std::vector<std::string>{"TNProfitViewController"});
    EXPECT_EQ(state["drawer"]["open"].asString(), "none");
    EXPECT_FALSE(state["hud"].asBool());
    // Stops the test if the first page was not asked for exactly once, since the later counts
    // build on it.
    ASSERT_EQ(service->requestCount("homeportal.php"), 1u);
    EXPECT_EQ(service->lastRequestTo("homeportal.php")->field("pageid"), "1");
    EXPECT_FALSE(fs::exists(UserAccount::savePath()));
    // Rows of the first page on screen, each with a title and its view count.
    const auto titles = findNodes(state["view"], [](const base::Value& n) {
      return n["owner"].asString() == "TNMainTableViewCell" && n["outlet"].asString() == "itemTitle";
    });
    ASSERT_GE(titles.size(), 2u);
    for (const base::Value* title : titles) EXPECT_FALSE((*title)["text"].asString().empty());
    const base::Value views = withOutlet(state, "browsettimes");
    // A prefix check: position 0 means the text starts with the label.
    EXPECT_EQ(views["text"].asString().rfind("浏览 : ", 0), 0u);
  }

  {
    SCOPED_TRACE("carousel");
    const base::Value launched = dump();
    const base::Value dots = ofClass(launched, "PageControl");
    EXPECT_EQ(dots["currentPage"].asInt(), 0);
    EXPECT_EQ(dots["numberOfPages"].asInt(), 5);
    // After 3.2 seconds of manual time the carousel has moved exactly one page.
    script("wait 3.2\nidle 20");
    EXPECT_EQ(ofClass(dump(), "PageControl")["currentPage"].asInt(), 1);
  }

  {
    SCOPED_TRACE("paging");
    // Flick through the first page of 500 until the list rests at its end, then pull past it.
    auto feedTable = [this] {
      const base::Value state = dump();
      return find(state, [](const base::Value& n) {
        return n["class"].asString() == "TableView" && n["owner"].asString() == "TNMainViewController";
      });
    };
    const double firstPageHeight = feedTable()["contentSize"][1].asDouble();
    // At most 60 flicks. It stops once the offset is within a point of the end. For example, with
    // content 5000 tall and a frame 504 tall, the end is 4496 and an offset of 4495.5 stops the
    // loop.
    for (int flick = 0; flick < 60; ++flick) {
      const base::Value table = feedTable();
      const double end = table["contentSize"][1].asDouble() - table["frame"][3].asDouble();
      if (table["contentOffset"][1].asDouble() >= end - 1) break;
      script("drag 160 520 160 40 0.05\nwait 3\nidle 20");
    }
    // Reaching the end by flicking must not by itself ask for the next page.
    EXPECT_EQ(service->requestCount("homeportal.php"), 1u);
    // Only a held drag past the end asks for the second page, and the list then grows to show item
    // 501.
    script("drag 160 400 160 100 0.3 hold\nidle 20\nwait 1\nidle 20");
    ASSERT_EQ(service->requestCount("homeportal.php"), 2u);
    EXPECT_EQ(service->lastRequestTo("homeportal.php")->field("pageid"), "2");
    EXPECT_GT(feedTable()["contentSize"][1].asDouble(), firstPageHeight);
    EXPECT_FALSE(withImage(dump(), service->rootUrl() + "pictures/news/501.jpg").isNull());
  }

  {
    SCOPED_TRACE("an article");
    tapImage(service->rootUrl() + "pictures/news/501.jpg");
    script("wait 1\nidle 20");
    const base::Value state = dump();
    EXPECT_EQ(stack(state, "centre"), (std::vector<std::string>{"TNMainViewController", "TNDetailViewController"}));
    EXPECT_EQ(stack(state, "right"), std::vector<std::string>{"TNCommentViewController"});
    const base::Value web = ofClass(state, "WebView");
    // model=0 while signed out; after signing in the article is loaded with model=1.
    EXPECT_EQ(web["url"].asString(), service->baseUrl() + "/newscontent.php?newsid=501&model=0");
    EXPECT_EQ(web["text"].asString().rfind("广州教育部门升级新一代手机", 0), 0u);
    EXPECT_FALSE(withImage(state, "contextShare.png").isNull());
  }

  {
    SCOPED_TRACE("scrolling hides the bars and brings them back");
    // The bars count as shown when a navigation bar is in the dump and the share button's top is
    // above the bottom of the screen.
    auto barsShown = [this](const base::Value& state) {
      const bool navigation = !ofClass(state, "NavigationBar").isNull();
      const base::Value share = withImage(state, "contextShare.png");
      EXPECT_FALSE(share.isNull());
      return navigation && share["frame"][1].asDouble() < 568;
    };
    script("drag 160 450 160 250 0.4 hold\nwait 1\nidle 20");
    EXPECT_FALSE(barsShown(dump()));
    script("drag 160 250 160 450 0.4 hold\nwait 1\nidle 20");
    EXPECT_TRUE(barsShown(dump()));
  }

  const std::string articleUrl = service->baseUrl() + "/newscontent.php?newsid=501&model=0";
  {
    SCOPED_TRACE("a link and back");
    // Down to the related articles at the end of the page; the first is the link to follow.
    for (int i = 0; i < 10; ++i) script("drag 160 450 160 100 0.3 hold\nwait 1\nidle 20");
    const std::string text = ofClass(dump(), "WebView")["text"].asString();
    const size_t related = text.find("相关阅读 ");
    ASSERT_NE(related, std::string::npos);
    // The title runs from after the label to the next space. Without a space, find gives npos and
    // substr takes the rest of the text.
    const size_t start = related + std::string("相关阅读 ").size();
    const std::string title = text.substr(start, text.find(' ', start) - start);
    script(fmt::format("tapText \"{}\"\nidle 20", title));
    base::Value state = dump();
    base::Value web = ofClass(state, "WebView");
    EXPECT_NE(web["url"].asString(), articleUrl);
    EXPECT_TRUE(web["canGoBack"].asBool());
    EXPECT_EQ(web["text"].asString().rfind(title, 0), 0u);

    // Back first goes back within the web view, so the detail screen stays pushed.
    tapImage("contextBack.png");
    state = dump();
    web = ofClass(state, "WebView");
    EXPECT_EQ(web["url"].asString(), articleUrl);
    EXPECT_FALSE(web["canGoBack"].asBool());
    EXPECT_EQ(stack(state, "centre"), (std::vector<std::string>{"TNMainViewController", "TNDetailViewController"}));
  }

  {
    SCOPED_TRACE("comments");
    script("drag 160 250 160 450 0.4 hold\nwait 1\nidle 20");   // the bars come back
    // Signed out, the bar's comment button asks the reader to sign in first.
    tapImage("context.png");
    EXPECT_EQ(names(dump()["toasts"]), std::vector<std::string>{"请先登录！"});
    script("wait 3\nidle 20");
    // The list lies in the right drawer; signed out it asks the service nothing.
    tapImage("contextButton.png");
    script("wait 1\nidle 20");
    const base::Value state = dump();
    EXPECT_EQ(state["drawer"]["open"].asString(), "right");
    EXPECT_EQ(stack(state, "right"), std::vector<std::string>{"TNCommentViewController"});
    // Opening the list while signed out sends no request for it.
    EXPECT_EQ(service->requestCount("commentlist.php"), 0u);
    EXPECT_FALSE(withImage(state, "commentLoginBg.png").isNull());
    // The same button closes the drawer again.
    tapImage("contextButton.png");
    script("wait 1\nidle 20");
    EXPECT_EQ(dump()["drawer"]["open"].asString(), "none");
  }

  {
    SCOPED_TRACE("share");
    tapImage("contextShare.png");
    script("wait 1\nidle 20");
    EXPECT_TRUE(shows(dump(), "分享到"));
    script("tapText 微信好友\nidle 20\ntapText 授权\nidle 20");
    const std::vector<std::string> files = outbox();
    // The share writes one numbered pair, a JSON description and a picture.
    ASSERT_EQ(files, (std::vector<std::string>{"000001.json", "000001.png"}));
    const base::Value shared = readJson(fs::path(kit::ShareOutbox::folder()) / "000001.json");
    EXPECT_EQ(shared["target"].asInt(), 22);
    EXPECT_EQ(shared["title"].asString(), "广州教育部门升级新一代手机");
    // The shared URL is the article's with an empty region_id appended.
    EXPECT_EQ(shared["url"].asString(), articleUrl + "&region_id=");
    EXPECT_TRUE(shows(dump(), "微信好友 分享成功"));
    script("wait 2.5\nidle 20");
  }

  {
    SCOPED_TRACE("back to the feed");
    // Leaving the article also brings the earnings controller back into the right drawer.
    tapImage("contextBack.png");
    script("wait 1\nidle 20");
    const base::Value state = dump();
    EXPECT_EQ(stack(state, "centre"), std::vector<std::string>{"TNMainViewController"});
    EXPECT_EQ(stack(state, "right"), std::vector<std::string>{"TNProfitViewController"});
  }

  const std::string mobile = "13912345678";
  {
    SCOPED_TRACE("register with a code");
    // leftBtn opens the user drawer; headerBtn then pushes the sign-in screen onto it.
    tapImage("leftBtn.png");
    script("wait 1\nidle 20");
    EXPECT_EQ(dump()["drawer"]["open"].asString(), "left");
    tapImage("headerBtn.png");
    script("wait 1\nidle 20");
    EXPECT_EQ(stack(dump(), "left"), (std::vector<std::string>{"TNUserViewController", "TNUserLoginViewController"}));

    typeInto("emailField", mobile);
    tapOutlet("getVerCodeBtn");
    const std::optional<std::string> code = service->sentCode(mobile);   // the text message the reader gets
    ASSERT_TRUE(code);
    // Reads the button's countdown as a number; stoi throws, failing the test, if the button shows
    // anything else.
    auto countdown = [this] { return std::stoi(withOutlet(dump(), "getVerCodeBtn")["text"].asString()); };
    const int left = countdown();
    script("wait 1\nidle 20");
    // After one second of manual time the countdown has gone down by exactly one.
    EXPECT_EQ(countdown(), left - 1);
    typeInto("verCode", *code);
    // Each "next" moves to the following field, in the order name, password, confirmation and
    // Alipay name, as the form sent below shows.
    for (const char* text : {"读者一号", "pass 123", "pass 123", "reader@example.com"}) {
      script("tapText 下一项\nidle 20");
      script(fmt::format("type \"{}\"", text));
    }
    script("tapText 完成\nidle 20\nwait 1\nidle 20");
    EXPECT_FALSE(dump()["keyboard"]["shown"].asBool());
    tapOutlet("registerButton");
    script("wait 1\nidle 20");
    const auto sent = service->lastRequestTo("userregister.php");
    ASSERT_TRUE(sent);
    // The whole form is compared, so a field too many or too few fails.
    EXPECT_EQ(sent->form, (localservice::FormFields{{"mobile", mobile},
                                                    {"username", "读者一号"},
                                                    {"password", "pass 123"},
                                                    {"surepassword", "pass 123"},
                                                    {"code", *code},
                                                    {"alipayname", "reader@example.com"}}));
    const base::Value account = accountFile();
    EXPECT_EQ(account["user_name"].asString(), "读者一号");
    EXPECT_EQ(account["mobile"].asString(), mobile);
    EXPECT_FALSE(account["session_id"].asString().empty());
    // Registering stores the mobile number as the remembered e-mail, together with the password.
    EXPECT_EQ(defaultsFile()["useremail"].asString(), mobile);
    EXPECT_EQ(defaultsFile()["password"].asString(), "pass 123");
    const base::Value state = dump();
    EXPECT_EQ(stack(state, "left"), std::vector<std::string>{"TNUserViewController"});
    EXPECT_TRUE(shows(state, "读者一号"));
  }

  {
    SCOPED_TRACE("sign out");
    signOut();
    // The sign-in screen comes up by itself.
    EXPECT_EQ(stack(dump(), "left"), (std::vector<std::string>{"TNUserViewController", "TNUserLoginViewController"}));
  }

  {
    SCOPED_TRACE("sign in");
    typeInto("userNameField", LocalService::kDemoUserName);
    typeInto("passField", LocalService::kDemoPassword);
    tapOutlet("loginButton");
    script("wait 1\nidle 20");
    ASSERT_TRUE(service->lastRequestTo("userlogin.php"));
    EXPECT_EQ(service->lastRequestTo("userlogin.php")->form,
              (localservice::FormFields{{"useremail", "demo"}, {"password", "123456"}}));
    EXPECT_EQ(accountFile()["user_name"].asString(), "demo");
    EXPECT_EQ(defaultsFile()["useremail"].asString(), "demo");
    const base::Value state = dump();
    EXPECT_EQ(stack(state, "left"), std::vector<std::string>{"TNUserViewController"});
    EXPECT_TRUE(shows(state, "demo"));
  }

  {
    SCOPED_TRACE("comments signed in");
    tapImage("leftBtn.png");   // the drawer closes over the feed
    // A tap in the middle of the feed opens the article in that row, which the stack check below
    // confirms.
    script("wait 1\nidle 20\ntap 160 320\nwait 1\nidle 20");
    const base::Value state = dump();
    ASSERT_EQ(stack(state, "centre"), (std::vector<std::string>{"TNMainViewController", "TNDetailViewController"}));
    const std::string token = accountFile()["session_id"].asString();
    const auto listed = service->lastRequestTo("commentlist.php");
    ASSERT_TRUE(listed);
    // Signed in, the comment list is asked for with the session id as its sign.
    EXPECT_EQ(listed->field("sign"), token);
    const std::string newsId = listed->field("newsid").value_or("");
    // The article is now loaded with model=1 and the same news id the list asked for.
    EXPECT_NE(ofClass(state, "WebView")["url"].asString().find("newsid=" + newsId + "&model=1"), std::string::npos);

    tapOn(ofClass(state, "TextField"), "the comment field");
    script("type 好文章");
    tapImage("context.png");
    script("wait 1\nidle 20");
    const auto posted = service->lastRequestTo("comment.php");
    ASSERT_TRUE(posted);
    // The posted form carries exactly the sign, the news id and the typed comment.
    EXPECT_EQ(posted->form, (localservice::FormFields{{"sign", token}, {"newsid", newsId}, {"comment", "好文章"}}));
    const base::Value after = dump();
    EXPECT_EQ(after["drawer"]["open"].asString(), "right");
    EXPECT_EQ(names(after["toasts"]), std::vector<std::string>{"评论成功"});
    // The list, asked again, shows the new comment under the reader's name.
    const base::Value row = find(after, [](const base::Value& n) {
      return n["owner"].asString() == "TNCommentTableViewCell" && n["outlet"].asString() == "title" &&
             n["text"].asString() == "好文章";
    });
    EXPECT_FALSE(row.isNull());
    // Closes the comments and the article, then opens the user drawer for the next step.
    tapImage("contextButton.png");
    script("wait 1\nidle 20");
    tapImage("contextBack.png");
    script("wait 1\nidle 20");
    EXPECT_EQ(stack(dump(), "centre"), std::vector<std::string>{"TNMainViewController"});
    tapImage("leftBtn.png");
    script("wait 1\nidle 20");
  }

  {
    SCOPED_TRACE("earnings paging");
    // The user centre's earnings row opens the earnings drawer; its last row asks for the next
    // ten entries until an answer brings fewer.
    tapImage("profitInfo.png");
    script("wait 1\nidle 20");
    base::Value state = dump();
    EXPECT_EQ(state["drawer"]["open"].asString(), "right");
    EXPECT_TRUE(shows(state, "我的收益"));
    // These amounts come from the service's demo data.
    EXPECT_EQ(withOutlet(state, "shouyiLabel")["text"].asString(), "12.5");
    EXPECT_EQ(withOutlet(state, "noShouyiLabel")["text"].asString(), "3.0");
    const int entries = LocalService::demoIncomeCount();
    // At most 50 drags. The loop stops when the list rests at its end and no new request came
    // since the previous drag; asked is updated only after that check.
    for (size_t asked = 0, drag = 0; drag < 50; ++drag) {
      script("drag 220 500 220 150 0.3 hold\nwait 1\nidle 20");
      const base::Value table = withOutlet(dump(), "_tableView");
      const bool atEnd = table["contentOffset"][1].asDouble() >=
                         table["contentSize"][1].asDouble() - table["frame"][3].asDouble() - 1;
      if (atEnd && service->requestCount("incomeinfo.php") == asked) break;
      asked = service->requestCount("incomeinfo.php");
    }
    std::vector<std::string> pages, expected;
    for (const auto& r : service->requestsTo("incomeinfo.php")) pages.push_back(r.field("pageid").value_or("?"));
    // Each answer brings ten entries, so the request pages run from 1 to entries / 10 + 1. For
    // example, 23 entries give pages 1, 2 and 3, and 30 give four, the last answer bringing fewer
    // than ten.
    for (int page = 1; page <= entries / 10 + 1; ++page) expected.push_back(std::to_string(page));
    EXPECT_EQ(pages, expected);
    // The header, a row for every entry and the footer.
    EXPECT_EQ(withOutlet(dump(), "_tableView")["contentSize"][1].asDouble(), 100 + 75 * entries + 44);
    tapImage("profitBtn.png");   // the feed's bar button closes the drawer again
    script("wait 1\nidle 20");
    EXPECT_EQ(dump()["drawer"]["open"].asString(), "none");
  }

  {
    SCOPED_TRACE("user centre switch");
    tapImage("leftBtn.png");
    script("wait 1\nidle 20");
    // Reads the first Switch in a fresh dump each time.
    auto readingMode = [this] { return ofClass(dump(), "Switch")["on"].asBool(); };
    // The switch starts on, and the account file's model flag follows each tap.
    ASSERT_TRUE(readingMode());
    tapOn(ofClass(dump(), "Switch"), "the reading-mode switch");
    EXPECT_FALSE(readingMode());
    EXPECT_FALSE(accountFile()["model"].asBool());
    tapOn(ofClass(dump(), "Switch"), "the reading-mode switch");
    EXPECT_TRUE(readingMode());
    EXPECT_TRUE(accountFile()["model"].asBool());
  }

  {
    SCOPED_TRACE("clear cache");
    // The picture cache below the fixture's home.
    const fs::path pictures = home / "Library/Caches/ImageCache";
    EXPECT_FALSE(fs::is_empty(pictures));   // the pictures the tour has seen
    // The cache is already empty while the confirmation alert is still shown.
    tapImage("clear_Cache.png");
    const base::Value state = dump();
    ASSERT_EQ(state["alerts"].asArray().size(), 1u);
    EXPECT_EQ(state["alerts"][0]["title"].asString(), "提示");
    EXPECT_EQ(state["alerts"][0]["message"].asString(), "清除缓存成功!");
    EXPECT_TRUE(fs::is_empty(pictures));
    answerAlert("确定");
    EXPECT_TRUE(dump()["alerts"].asArray().empty());
  }

  {
    SCOPED_TRACE("about");
    // Opening the about page closes the drawer and pushes onto the centre stack.
    tapImage("about.png");
    script("wait 1\nidle 20");
    const base::Value state = dump();
    EXPECT_EQ(state["drawer"]["open"].asString(), "none");
    EXPECT_EQ(stack(state, "centre"), (std::vector<std::string>{"TNMainViewController", "TNAboutViewController"}));
    EXPECT_TRUE(shows(state, "关于我们"));
    EXPECT_TRUE(shows(state, "版本 0.1"));
    tapImage("contextBack.png");
    script("wait 1\nidle 20");
    EXPECT_EQ(stack(dump(), "centre"), std::vector<std::string>{"TNMainViewController"});
  }

  {
    SCOPED_TRACE("call");
    // Opens the user drawer only when it is not already open.
    if (dump()["drawer"]["open"].asString() != "left") {
      tapImage("leftBtn.png");
      script("wait 1\nidle 20");
    }
    // The list of URLs the app asked to open is empty before the call row is tapped.
    EXPECT_TRUE(dump()["opened"].asArray().empty());
    tapImage("kefuphone.png");
    EXPECT_EQ(names(dump()["opened"]), std::vector<std::string>{std::string("tel:") + config::kServicePhone});
  }

  {
    SCOPED_TRACE("sign out");
    signOut();
    // Two sign-outs in the whole tour, this one and the one after registering.
    EXPECT_EQ(service->requestCount("userlogout.php"), 2u);
  }
}

}  // namespace
