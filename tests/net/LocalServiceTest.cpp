/*
 * Drives the local service's endpoints through the fixture, mostly with call, which sends a form
 * and hands back the answer as a base::Value. The tests follow the state the service keeps between
 * requests: paged news and ads, accounts created from a sent code, session signs, comments per
 * news item and the demo user's income. Other tests cover the service's bookkeeping. This includes
 * scripted answers that take precedence over the real endpoints, the recorded request list, 404s
 * for unknown paths, and refusal of a port already in use.
 */
#include <set>

#include "ServiceEndpoints.h"
#include "ServiceFixture.h"

using base::Value;
using localservice::LocalService;
using localservice::ScriptedAnswer;

using LocalServiceTest = ServiceFixture;

TEST_F(LocalServiceTest, FeedPagesThroughEveryItemThenAnswersEmpty) {
  std::set<std::string> ids;
  std::set<std::string> kinds;
  for (int page = 1; page <= 3; ++page) {
    // With a pagesize of 500, page 1 is full, page 2 holds the rest and page 3 is past the end.
    // This assumes newsCount is above 500 and at most 1000.
    Value feed = call("homeportal.php", {{"pageid", std::to_string(page)}, {"pagesize", "500"}});
    EXPECT_EQ(feed["status"].asInt(), 1);
    const auto& ads = feed["ad_data"];
    // Each page carries five ads, even the empty third one.
    ASSERT_EQ(ads.size(), 5u);
    for (const auto& ad : ads.asArray()) {
      EXPECT_FALSE(ad["newsid"].asString().empty());
      // rfind at position 0 can only match at the start, so this is a prefix check on the ad
      // picture URL.
      EXPECT_EQ(ad["img"].asString().rfind(service.rootUrl() + "pictures/ad/", 0), 0u);
    }
    const auto& news = feed["news_data"];
    ASSERT_TRUE(news.isArray());
    size_t expected = page == 1 ? 500 : page == 2 ? LocalService::newsCount() - 500 : 0;
    EXPECT_EQ(news.size(), expected);
    for (const auto& item : news.asArray()) {
      ids.insert(item["id"].asString());
      kinds.insert(item["type"].asString());
      // These fields must be strings, not numbers, on every item.
      for (const char* key : {"title", "time", "browsetimes", "style"}) EXPECT_TRUE(item[key].isString()) << key;
    }
  }
  // The distinct ids across all pages equal newsCount, so no item is skipped between pages and
  // none appears on two pages.
  EXPECT_EQ(ids.size(), static_cast<size_t>(LocalService::newsCount()));
  EXPECT_TRUE(kinds.count("0") && kinds.count("1") && kinds.count("2"));
  EXPECT_GT(kinds.size(), 3u);  // a few odd kinds on purpose
}

TEST_F(LocalServiceTest, FeedRefusesUnusablePageNumbers) {
  // Zero, negative, non-numeric and fractional page numbers each give status 0 with a message.
  for (const char* page : {"0", "-1", "abc", "1.5"}) {
    Value answer = call("homeportal.php", {{"pageid", page}, {"pagesize", "10"}});
    EXPECT_EQ(answer["status"].asInt(), 0) << page;
    EXPECT_FALSE(answer["errorMsg"].asString().empty());
  }
  // A huge page number is simply past the end.
  Value far = call("homeportal.php", {{"pageid", "99999999999"}, {"pagesize", "1000"}});
  EXPECT_EQ(far["status"].asInt(), 1);
  EXPECT_EQ(far["news_data"].size(), 0u);
}

TEST_F(LocalServiceTest, RegisterSignInCommentAndSignOut) {
  const std::string mobile = "13912345678";
  // A ten-digit number is refused, while the eleven-digit one is accepted and gets a code.
  EXPECT_EQ(call("getcode.php", {{"mobile", "1391234567"}})["status"].asInt(), 0);
  EXPECT_EQ(call("getcode.php", {{"mobile", mobile}})["status"].asInt(), 1);
  // sentCode reads back the code the service issued for that number.
  auto code = service.sentCode(mobile);
  ASSERT_TRUE(code);

  net::HttpClient::Form form = {{"mobile", mobile}, {"username", "读者"}, {"password", "pw"},
                                {"surepassword", "pw"}, {"code", "000000x"}, {"alipayname", "a@b"}};
  // A wrong code is refused with the service's wrong-code message, and no account is made.
  EXPECT_EQ(call("userregister.php", form)["errorMsg"].asString(), "验证码错误");
  // Index 4 is the "code" pair in the form above; only its value changes, so the retry is
  // otherwise identical.
  form[4].second = *code;
  Value account = call("userregister.php", form);
  ASSERT_EQ(account["status"].asInt(), 1) << account["errorMsg"].asString();
  EXPECT_EQ(account["username"].asString(), "读者");
  EXPECT_EQ(account["mobile"].asString(), mobile);
  EXPECT_EQ(call("userregister.php", form)["status"].asInt(), 0);  // the code is used up

  Value login = call("userlogin.php", {{"useremail", mobile}, {"password", "pw"}});
  ASSERT_EQ(login["status"].asInt(), 1);
  std::string sign = login["sign"].asString();
  ASSERT_FALSE(sign.empty());
  // Signing in starts a new session whose sign differs from the one returned at registration.
  EXPECT_NE(sign, account["sign"].asString());

  // Without a sign, the comment list is refused with the service's sign-in-first message.
  EXPECT_EQ(call("commentlist.php", {{"newsid", "12"}})["errorMsg"].asString(), "请先登录");
  // Counting first keeps the check valid whatever comments the service already holds for item 12.
  size_t before = call("commentlist.php", {{"sign", sign}, {"newsid", "12"}})["comment_data"].size();
  Value posted = call("comment.php", {{"sign", sign}, {"newsid", "12"}, {"comment", "说得好"}});
  EXPECT_EQ(posted["status"].asInt(), 1);
  EXPECT_EQ(posted["result"].asString(), "评论成功");
  // A comment of only spaces is rejected.
  EXPECT_EQ(call("comment.php", {{"sign", sign}, {"newsid", "12"}, {"comment", "  "}})["status"].asInt(), 0);
  Value list = call("commentlist.php", {{"sign", sign}, {"newsid", "12"}, {"pageid", "1"}, {"pagesize", "1000"}});
  ASSERT_EQ(list["comment_data"].size(), before + 1);
  // The new comment comes first, so the list runs newest first, and it carries the commenter's
  // user name.
  EXPECT_EQ(list["comment_data"][0]["content"].asString(), "说得好");
  EXPECT_EQ(list["comment_data"][0]["username"].asString(), "读者");

  EXPECT_EQ(call("userlogout.php", {{"sign", sign}})["status"].asInt(), 1);
  // The first sign-out ended the session, so a second one with the same sign gets the
  // sign-in-first message, and income can no longer be read with it.
  EXPECT_EQ(call("userlogout.php", {{"sign", sign}})["errorMsg"].asString(), "请先登录");
  EXPECT_EQ(call("incomeinfo.php", {{"sign", sign}})["status"].asInt(), 0);
  // The registration's own session is still valid.
  EXPECT_EQ(call("incomeinfo.php", {{"sign", account["sign"].asString()}})["status"].asInt(), 1);
}

TEST_F(LocalServiceTest, DemoUserIncomeComesInPagesOfTen) {
  Value login = call("userlogin.php", {{"useremail", LocalService::kDemoUserName}, {"password", LocalService::kDemoPassword}});
  ASSERT_EQ(login["status"].asInt(), 1);
  std::string sign = login["sign"].asString();
  // The demo user has 23 income entries, so pages of ten hold 10, 10, 3 and then none.
  const size_t expected[] = {10, 10, 3, 0};
  for (int page = 1; page <= 4; ++page) {
    Value income = call("incomeinfo.php", {{"sign", sign}, {"pageid", std::to_string(page)}, {"pagesize", "10"}});
    ASSERT_EQ(income["status"].asInt(), 1);
    EXPECT_EQ(income["income_data"].size(), expected[page - 1]) << page;
    // The totals are the same on every page and they add up: 3 unpaid plus 9.5 paid gives 12.5.
    EXPECT_EQ(income["allmoney"].asString(), "12.5");
    EXPECT_EQ(income["nopaymoney"].asString(), "3");
    EXPECT_EQ(income["paidmoney"].asString(), "9.5");
  }
  Value first = call("incomeinfo.php", {{"sign", sign}, {"pageid", "1"}, {"pagesize", "10"}});
  // The first page starts with an entry marked 否 and its tenth entry is marked 是.
  EXPECT_EQ(first["income_data"][0]["status"].asString(), "否");
  EXPECT_EQ(first["income_data"][9]["status"].asString(), "是");
  EXPECT_EQ(LocalService::demoIncomeCount(), 23);
  // Signing in by mobile number works as well; a wrong password does not.
  EXPECT_EQ(call("userlogin.php", {{"useremail", LocalService::kDemoMobile}, {"password", "123456"}})["status"].asInt(), 1);
  // "12345" is one digit short of the password accepted just above, so this sign-in is refused.
  EXPECT_EQ(call("userlogin.php", {{"useremail", "demo"}, {"password", "12345"}})["status"].asInt(), 0);
}

TEST(LocalServiceMoney, WritesAmountsWithoutTrailingZeros) {
  // Amounts are in hundredths. So 1250 prints as "12.5", 300 drops the decimals to "3", 1205 keeps
  // both digits as "12.05", and zero is "0".
  EXPECT_EQ(localservice::ServiceEndpoints::moneyText(1250), "12.5");
  EXPECT_EQ(localservice::ServiceEndpoints::moneyText(300), "3");
  EXPECT_EQ(localservice::ServiceEndpoints::moneyText(1205), "12.05");
  EXPECT_EQ(localservice::ServiceEndpoints::moneyText(0), "0");
}

TEST_F(LocalServiceTest, ArticlePagesFollowTheReadingMode) {
  // The night request adds a leading slash after baseUrl, which gives the doubled slash checked
  // below; the day request uses the plain path.
  auto night = client.get(service.baseUrl() + "/newscontent.php?newsid=42&model=1");
  auto day = client.get(service.baseUrl() + "newscontent.php?newsid=42&model=0");
  ASSERT_EQ(night.status, 200);
  EXPECT_EQ(night.contentType, "text/html");
  Value article = call("newscontent.php", {{"newsid", "42"}});
  EXPECT_NE(night.body.find(article["title"].asString()), std::string::npos);
  // The marker #1B1C20 appears only in the night page, so the model parameter really changes the
  // page.
  EXPECT_NE(night.body.find("#1B1C20"), std::string::npos);
  EXPECT_EQ(day.body.find("#1B1C20"), std::string::npos);
  EXPECT_NE(night.body.find(service.rootUrl() + "pictures/news/42.jpg"), std::string::npos);
  // An article id with no news item gives 404 rather than an empty page.
  EXPECT_EQ(client.get(service.baseUrl() + "/newscontent.php?newsid=99999&model=0").status, 404);
  // Both spellings of the path count as the same endpoint; the raw path is kept.
  EXPECT_EQ(service.requestCount("newscontent.php"), 4u);
  EXPECT_EQ(service.requestsTo("newscontent.php")[0].rawPath, "/app//newscontent.php");
  EXPECT_EQ(service.requestsTo("newscontent.php")[0].queryValue("model"), "1");
}

TEST_F(LocalServiceTest, ScriptedAnswersComeBeforeTheServiceAndAreRecorded) {
  // Queued answers are used up first, in order; the fixed answer then repeats until clearScript;
  // after that the real endpoint answers.
  service.enqueue("userlogin.php", ScriptedAnswer::json(R"({"status":1,"sign":"first"})"));
  service.enqueue("userlogin.php", ScriptedAnswer::json(R"({"status":1,"sign":"second"})"));
  service.setFixedAnswer("userlogin.php", ScriptedAnswer::json(R"({"status":0,"errorMsg":"fixed"})"));
  net::HttpClient::Form form = {{"useremail", "demo"}, {"password", "123456"}};
  EXPECT_EQ(call("userlogin.php", form)["sign"].asString(), "first");
  EXPECT_EQ(call("userlogin.php", form)["sign"].asString(), "second");
  EXPECT_EQ(call("userlogin.php", form)["errorMsg"].asString(), "fixed");
  EXPECT_EQ(call("userlogin.php", form)["errorMsg"].asString(), "fixed");
  service.clearScript("userlogin.php");
  EXPECT_EQ(call("userlogin.php", form)["status"].asInt(), 1);

  // The endpoint can be named with or without its /app/ prefix, and all five calls were recorded,
  // scripted or not.
  auto received = service.requestsTo("/app/userlogin.php");
  ASSERT_EQ(received.size(), 5u);
  // Recorded times never go backwards, so requests are listed in arrival order.
  for (size_t i = 1; i < received.size(); ++i) EXPECT_GE(received[i].time, received[i - 1].time);
  EXPECT_EQ(received[0].field("password"), "123456");
  EXPECT_EQ(service.requestCount("homeportal.php"), 0u);
  // The total covers all endpoints, so the five logins are the only requests this test made.
  EXPECT_EQ(service.totalRequestCount(), 5u);
  service.clearRequests();
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(LocalServiceTest, UnknownPathsAnswerNotFound) {
  EXPECT_EQ(post("nothing.php", {}).status, 404);
  // An unknown picture folder and a very large picture number are 404 as well.
  EXPECT_EQ(client.get(service.rootUrl() + "pictures/other/1.jpg").status, 404);
  EXPECT_EQ(client.get(service.rootUrl() + "pictures/news/1234567.jpg").status, 404);
}

TEST_F(LocalServiceTest, APortInUseIsRefused) {
  LocalService second;
  // The second service cannot bind the fixture's port, so start fails and it stays stopped.
  EXPECT_FALSE(second.start(service.port()));
  EXPECT_FALSE(second.isRunning());
  // The first service keeps answering, and the failed one recorded nothing.
  EXPECT_EQ(call("homeportal.php", {})["status"].asInt(), 1);
  EXPECT_EQ(second.totalRequestCount(), 0u);
}
