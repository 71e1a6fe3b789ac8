// The endpoint catalogue: which file each operation posts to, what its success receives,
// the shared instance, the base address and the article page address.
#include <gtest/gtest.h>

#include <thread>

#include "ModelFixture.h"
#include "base/Json.h"
#include "base/JsonDocument.h"
#include "model/requestModel/TNRequestManager.h"
#include "model/requestModel/TNResponseLog.h"

using localservice::ScriptedAnswer;

// Tests use this fixture to drive asynchronous calls. Result holds what a callback delivered.
// succeed and fail build callbacks that write into it and set done. wait blocks until done and
// turns any failure message into a test failure.
class CatalogueTest : public ModelFixture {
protected:
  // One outcome slot per request. Either callback sets done. value starts value-initialized, so a
  // pointer starts null and a bool starts false, until a success overwrites it.
  template <class Value>
  struct Result {
    bool done = false;
    Value value{};
    std::string failure;
  };

  // The returned callback captures result by reference, so the Result must outlive the call. Each
  // test keeps it on its own stack until wait or waitFor returns.
  template <class Value>
  auto succeed(Result<Value>& result) {
    return [&result](const Value& value) {
      result.value = value;
      result.done = true;
    };
  }
  // This is the failure counterpart. A non-empty failure later makes wait report it, and the
  // streamed message is the failure text.
  template <class Value>
  auto fail(Result<Value>& result) {
    return [&result](const std::string& message) {
      result.failure = message;
      result.done = true;
    };
  }
  // Polls through the fixture's waitFor until either callback has fired. A test that expects a
  // failure must call waitFor itself instead, as the refused login below does, or this check would
  // flag it.
  template <class Value>
  void wait(Result<Value>& result) {
    waitFor([&] { return result.done; });
    EXPECT_TRUE(result.failure.empty()) << result.failure;
  }
};

// Both threads call sharedRequest concurrently. They must receive the same pointer, and a later
// call from the main thread must return that pointer too.
TEST_F(CatalogueTest, SharedRequestIsOneInstanceEvenFromTwoThreads) {
  std::shared_ptr<TNRequestManager> a, b;
  std::thread first([&] { a = TNRequestManager::sharedRequest(); });
  std::thread second([&] { b = TNRequestManager::sharedRequest(); });
  first.join();
  second.join();
  // Asserted first because two null pointers would also compare equal and pass the next check.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, TNRequestManager::sharedRequest());
}

// The base address is shared state that other tests read. Only EXPECTs follow, so the restore at
// the end still runs when a check fails.
TEST_F(CatalogueTest, AddressesFollowTheBaseAddress) {
  std::string saved = TNRequestManager::baseAddress();
  TNRequestManager::setBaseAddress("http://news.example/app/");
  EXPECT_EQ(TNRequestManager::endpointAddress("homeportal.php"), "http://news.example/app/homeportal.php");
  // endpointAddress joins the file straight onto the base. The article address gains an extra
  // slash, so a base ending in '/' yields '//'. true maps to model=1 and false to model=0.
  EXPECT_EQ(TNRequestManager::articlePageAddress("123", true), "http://news.example/app//newscontent.php?newsid=123&model=1");
  // The id is inserted verbatim. For example, "a b&c" produces newsid=a b&c, which a server would
  // split at the '&' into a second field.
  EXPECT_EQ(TNRequestManager::articlePageAddress("a b&c", false),
            "http://news.example/app//newscontent.php?newsid=a b&c&model=0")
      << "values are not escaped";
  TNRequestManager::setBaseAddress(saved);
}

// Each of the three record endpoints gets one scripted answer. The test checks the parsed record,
// the form fields that reached the service and, for the feed, what was logged.
TEST_F(CatalogueTest, ListEndpointsHandOverFilledRecords) {
  auto& manager = *TNRequestManager::sharedRequest();
  // The checks read the ad entry's newsid and the second news item's title. The sign on that item
  // is a token that must not appear in any log line.
  service().enqueue("homeportal.php", ScriptedAnswer::json(R"({"status":1,"ad_data":[{"id":"1","newsid":"8"}],
      "news_data":[{"id":"8","title":"一"},{"id":"9","title":"二","sign":"tok-h"}]})"));
  Result<std::shared_ptr<HomeItem>> home;
  manager.requestMainHomeWithParameterWithBlock({{"pageid", "1"}, {"pagesize", "500"}}, succeed(home), fail(home));
  wait(home);
  ASSERT_TRUE(home.value);
  EXPECT_EQ(home.value->dmArray()->at(0)->newsid(), "8");
  ASSERT_EQ(home.value->newsArray()->size(), 2u);
  EXPECT_EQ(home.value->newsArray()->at(1)->title(), "二");
  bool logged = false;
  // Every log line is scanned. None may contain the token, and at least one must carry the second
  // title. This shows the answer is logged with only the token removed.
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find("tok-h"), std::string::npos) << "the kept answer is logged without its token: " << line;
    logged = logged || line.find("二") != std::string::npos;
  }
  EXPECT_TRUE(logged) << "the rest of the feed answer is logged";
  // The parameters arrive as form fields, in the order they were passed.
  EXPECT_EQ(service().lastRequestTo("homeportal.php")->form,
            (localservice::FormFields{{"pageid", "1"}, {"pagesize", "500"}}));

  service().enqueue("commentlist.php", ScriptedAnswer::json(R"({"status":1,"comment_data":[{"content":"好"}]})"));
  Result<std::shared_ptr<CommentListItem>> comments;
  manager.requestCommentListWithParameterWithBlock({{"sign", "t"}, {"newsid", "8"}}, succeed(comments), fail(comments));
  wait(comments);
  ASSERT_TRUE(comments.value);
  EXPECT_EQ(comments.value->commentArray()->at(0)->content(), "好");
  EXPECT_EQ(service().lastRequestTo("commentlist.php")->field("newsid"), "8");

  // The income answer has allmoney but no list member. The record must still expose a non-null,
  // empty profit array rather than a null one.
  service().enqueue("incomeinfo.php", ScriptedAnswer::json(R"({"status":1,"allmoney":"5"})"));
  Result<std::shared_ptr<ProfitListItem>> profit;
  manager.requestProfitListWithParameterWithBlock({{"sign", "t"}, {"pageid", "2"}}, succeed(profit), fail(profit));
  wait(profit);
  ASSERT_TRUE(profit.value);
  EXPECT_EQ(profit.value->allmoney(), "5");
  EXPECT_TRUE(profit.value->profitArray() && profit.value->profitArray()->empty());
  EXPECT_EQ(service().lastRequestTo("incomeinfo.php")->field("pageid"), "2");
}

// The first three endpoints deliver the decoded answer as a base::Value and run from one table.
// Logout delivers a bool and is checked separately.
TEST_F(CatalogueTest, DictionaryAndBooleanEndpoints) {
  auto& manager = *TNRequestManager::sharedRequest();
  struct Case {
    const char* file;
    std::function<void(Result<base::Value>&)> call;
  };
  // The comment case goes through the generic dictionary post, with an address built from
  // kCommentEndpoint. The request count on comment.php therefore also confirms which file that
  // constant names.
  std::vector<Case> cases = {
      {"getcode.php",
       [&](Result<base::Value>& r) { manager.requestVerCodeWithParameter({{"mobile", "13800138000"}}, succeed(r), fail(r)); }},
      {"newscontent.php",
       [&](Result<base::Value>& r) { manager.requestMainHomeDetailWithParameterWithBlock({{"newsid", "3"}}, succeed(r), fail(r)); }},
      {"comment.php",
       [&](Result<base::Value>& r) {
         manager.requestPostWithParameterWithBlockDic(TNRequestManager::endpointAddress(TNRequestManager::kCommentEndpoint),
                                                      {{"sign", "t"}, {"newsid", "3"}, {"comment", "好文"}}, succeed(r), fail(r));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Every endpoint gets the same answer, and the success value must be the whole decoded
    // dictionary. The scripted result member must come back unchanged, and each file must be
    // posted to exactly once.
    service().enqueue(c.file, ScriptedAnswer::json(R"({"status":1,"result":"评论成功"})"));
    Result<base::Value> result;
    c.call(result);
    wait(result);
    EXPECT_EQ(result.value["result"], base::Value("评论成功"));
    EXPECT_EQ(service().requestCount(c.file), 1u);
  }

  // The status here is JSON true rather than 1, and it must still make the logout callback deliver
  // true.
  service().enqueue("userlogout.php", ScriptedAnswer::json(R"({"status":true})"));
  Result<bool> logout;
  manager.requestLoginOutWihtParameter({{"sign", "t"}}, succeed(logout), fail(logout));
  wait(logout);
  EXPECT_TRUE(logout.value);
  EXPECT_EQ(service().lastRequestTo("userlogout.php")->field("sign"), "t");
}

// A successful registration must hand back the shared UserAccount instance, filled from the
// answer. A refused login must pass errorMsg to the failure callback and leave that shared account
// as it was.
TEST_F(CatalogueTest, RegistrationFillsTheSharedAccountAndFailuresPassThrough) {
  auto& manager = *TNRequestManager::sharedRequest();
  service().enqueue("userregister.php", ScriptedAnswer::json(R"({"status":1,"sign":"tok-1","username":"new"})"));
  Result<std::shared_ptr<UserAccount>> registered;
  manager.requestRegisterWithParamer({{"mobile", "13900000000"}, {"password", "pw-1"}, {"surepassword", "pw-1"}},
                                     succeed(registered), fail(registered));
  wait(registered);
  ASSERT_EQ(registered.value, UserAccount::instance());
  EXPECT_EQ(registered.value->session_id(), "tok-1");
  // By the time wait returns, a separately constructed UserAccount must already report the
  // registered name, not only the shared instance.
  EXPECT_EQ(UserAccount().user_name(), "new") << "saved before success";

  // This answer carries a sign even though status is 0. The stored token must not be replaced by
  // it.
  service().enqueue("userlogin.php", ScriptedAnswer::json(R"({"status":0,"errorMsg":"密码错误","sign":"never"})"));
  Result<std::shared_ptr<UserAccount>> login;
  manager.requestLoginWithParamer({{"useremail", "new"}, {"password", "bad"}}, succeed(login), fail(login));
  // waitFor is used instead of wait because a failure is expected here, and wait would report it
  // as an error.
  waitFor([&] { return login.done; });
  EXPECT_EQ(login.failure, "密码错误");
  EXPECT_EQ(UserAccount::instance()->session_id(), "tok-1") << "a refused login leaves the account alone";
}

// Secrets are hidden at several depths. There is a numeric sign at the top level and a differently
// cased Password key inside a list element. Values equal to the form's password appear under an
// unrelated key and as a bare array element. All of them must be dropped, while ordinary keys
// stay.
TEST(ResponseLog, LeavesOutTokensAndPasswordsAtAnyDepth) {
  base::Value::Dict inner;
  inner.set("sign", base::Value("t2"));
  inner.set("Password", base::Value("x"));
  inner.set("keep", base::Value("v"));
  base::Value::Dict top;
  top.set("status", base::Value(1));
  top.set("sign", base::Value(123456));
  top.set("echo", base::Value("typed-pw"));
  top.set("list", base::Value(base::Value::Array{base::Value("typed-pw"), base::Value(inner)}));
  // The form is passed so that values equal to its password can be recognized anywhere in the
  // answer, whatever key they sit under.
  std::string line = TNResponseLog::line(base::Value(top), {{"useremail", "u"}, {"password", "typed-pw"}});
  EXPECT_EQ(line.find("sign"), std::string::npos) << line;
  EXPECT_EQ(line.find("123456"), std::string::npos) << line;
  EXPECT_EQ(line.find("typed-pw"), std::string::npos) << line;
  EXPECT_EQ(line.find("Password"), std::string::npos) << line;
  EXPECT_NE(line.find("\"keep\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"status\""), std::string::npos) << line;
}

// When nothing needs leaving out, the received text is reused, trimmed of surrounding whitespace
// and keeping its escapes as sent. A token in the answer forces re-encoding with the token gone.
TEST(ResponseLog, UsesTheReceivedTextOnlyWhenNothingIsLeftOut) {
  base::Value::Dict clean;
  clean.set("status", base::Value(1));
  clean.set("title", base::Value("新闻"));
  EXPECT_EQ(TNResponseLog::line(base::Value(clean), {}, "  {\"status\":1,\"title\":\"\\u65b0\\u95fb\"}\n"),
            "{\"status\":1,\"title\":\"\\u65b0\\u95fb\"}");
  // A line break inside the text rules it out as a one-line log entry. The decoded Value's
  // description is used instead.
  EXPECT_EQ(TNResponseLog::line(base::Value(clean), {}, "{\"status\":1,\n\"title\":\"新闻\"}"),
            base::Value(clean).description())
      << "a multi-line text is re-encoded into one line";

  base::Value::Dict withToken = clean;
  withToken.set("sign", base::Value("tok-9"));
  std::string line = TNResponseLog::line(base::Value(withToken), {}, R"({"status":1,"title":"新闻","sign":"tok-9"})");
  EXPECT_EQ(line.find("tok-9"), std::string::npos) << line;
  EXPECT_NE(line.find("新闻"), std::string::npos) << line;
}

// For every text, lineTakingText from the decoded Value and from a JsonDocument must equal line
// built from the Value. None of the three may contain the password, its escaped spelling or the
// token.
TEST(ResponseLog, TakingTheTextGivesTheSameLine) {
  const TNResponseLog::Form form = {{"useremail", "u"}, {"password", "typed-pw"}};
  // The texts cover CRLF padding, an embedded newline, a token, a password nested in a list and a
  // password-like key. They include duplicate keys where a later value replaces the password, the
  // same with an escaped hyphen, and non-object top levels. With the duplicates, the decoded Value
  // no longer holds the password but the raw text still does.
  const char* texts[] = {
      " {\"status\":1,\"title\":\"\\u65b0\\u95fb\"}\r\n",
      "{\"status\":1,\n\"title\":\"新闻\"}",
      R"({"status":1,"sign":"tok-9"})",
      R"({"status":1,"list":[{"echo":"typed-pw"}]})",
      R"({"status":1,"userPassWord":"x"})",
      R"({"status":1,"echo":"typed-pw","echo":"x"})",   // the decoded answer keeps only the last "echo"
      R"({"status":1,"echo":"typed\u002dpw","echo":"x"})",
      R"(["a","b"])",
      R"("typed-pw")",
      "7",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    base::JsonResult parsed = base::parseJson(text);
    ASSERT_TRUE(parsed.ok());
    std::string expected = TNResponseLog::line(parsed.value, form, text);
    EXPECT_EQ(TNResponseLog::lineTakingText(parsed.value, form, std::string(text)), expected);
    std::string error;
    auto document = base::JsonDocument::parse(std::string_view(text), &error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(TNResponseLog::lineTakingText(*document, form, std::string(text)), expected) << "from the kept document";
    EXPECT_EQ(expected.find("typed-pw"), std::string::npos);
    EXPECT_EQ(expected.find("u002dpw"), std::string::npos) << "nor the password escaped";
    EXPECT_EQ(expected.find("tok-9"), std::string::npos);
  }
}

// Without passwords in the form the received text is screened for names that must be left out
// (wherever they fall in it), escaped names included.
TEST(ResponseLog, ScreensTheReceivedTextForTokensAtAnyPlace) {
  // Escaped keys, deeply nested keys, differently cased keys, and a key that merely ends in the
  // secret name must all be caught.
  std::vector<std::string> leaking = {R"({"\u0073ign":"tok-9"})", R"({"a":[{"b":{"Sign":1,"sign":"tok-9"}}]})",
                                      R"({"userPassWord":"tok-9"})", R"({"PASSWORD":"tok-9"})"};
  // Padding the preceding value by 0 to 39 characters moves the secret key across 40 offsets in
  // the text. The screen must find it wherever it lands.
  for (size_t pad = 0; pad < 40; ++pad) {
    leaking.push_back(R"({"f":")" + std::string(pad, 'x') + R"(","sign":"tok-9"})");
    leaking.push_back(R"({"f":")" + std::string(pad, 'p') + R"(","password":"tok-9"})");
  }
  for (const std::string& text : leaking) {
    SCOPED_TRACE(text);
    base::JsonResult parsed = base::parseJson(text);
    ASSERT_TRUE(parsed.ok());
    std::string line = TNResponseLog::lineTakingText(parsed.value, {}, std::string(text));
    EXPECT_EQ(line.find("tok-9"), std::string::npos) << line;
    std::string error;
    auto document = base::JsonDocument::parse(text, &error);
    ASSERT_TRUE(document) << error;
    line = TNResponseLog::lineTakingText(*document, {}, std::string(text));
    EXPECT_EQ(line.find("tok-9"), std::string::npos) << "from the kept document: " << line;
  }
  // These near-misses must come back verbatim. Keys such as signs and design contain sign and
  // still pass, while userPassWord above must be caught. So matching is not a plain substring
  // test.
  const char* clean[] = {R"({"x":"sig","y":"n","signs":"s","pass":"word"})", R"([{"design":"ok","passwd":1}])",
                         R"({"img":"http://p/pictures/news/1.jpg","title":"新闻"})"};
  for (const char* text : clean) {
    base::JsonResult parsed = base::parseJson(text);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(TNResponseLog::lineTakingText(parsed.value, {}, text), text);
    std::string error;
    auto document = base::JsonDocument::parse(std::string_view(text), &error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(TNResponseLog::lineTakingText(*document, {}, text), text) << "from the kept document";
  }
}
