// The request core against the local service: which callback, with what, once, on the main
// thread, after the overlay is gone -- for both core variants over a table of answers and faults.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ModelFixture.h"
#include "base/RunLoop.h"
#include "kit/ProgressHud.h"
#include "model/requestModel/TNBaseRequestManager.h"
#include "model/requestModel/TNRequestManager.h"

using localservice::ScriptedAnswer;

namespace {

// Success means the success callback ran. Envelope means the answer was read but its status was
// false, so the failure gets the answer's message. Exchange means the HTTP exchange itself failed.
enum class Kind { Success, Envelope, Exchange };

struct Expected {
  Kind kind;
  std::string message;  // Envelope: the exact text; Exchange: the boolean variant's text when known
};

// One scenario is run through all three request paths. The answer is queued on the local service
// only when refused is false.
struct Case {
  std::string name;
  ScriptedAnswer answer;
  Expected expected;
  bool refused = false;   // post to a closed port instead
  bool timesOut = false;  // short client time-out against a slow answer
};

// The callbacks of one run fill this in. onMainThread starts true and is ANDed on every call.
// hudsInCallback keeps the overlay count seen inside the latest callback.
struct Outcome {
  int calls = 0;
  bool success = false;
  bool successValue = false;
  base::Value response;
  std::string message;
  bool onMainThread = true;
  size_t hudsInCallback = 0;
};

// Builds the answer with ScriptedAnswer::json, then overrides the content type. The default is
// text/html, which is the only type exchangeCases expects the core to read.
ScriptedAnswer answer(std::string body, std::string contentType = "text/html", int status = 200) {
  ScriptedAnswer a = ScriptedAnswer::json(std::move(body), status);
  a.contentType = std::move(contentType);
  return a;
}

// Crosses three message forms with eight true and seven false status spellings, giving 45 cases,
// then appends the odd readings. Each case is named after its body.
std::vector<Case> envelopeCases() {
  std::vector<Case> cases;
  // These spellings must count as success, including strings with leading space, a sign or
  // letters. In the false list, nullptr means the status member is omitted, which is distinct from
  // JSON null.
  const char* trueStatuses[] = {"1", R"("1")", "true", R"("01")", R"("yes")", R"(" +1")", R"("true")", R"("T9")"};
  const char* falseStatuses[] = {"0", R"("0")", "false", R"("no")", R"("")", nullptr, "null"};
  struct Msg {
    const char* member;  // nullptr: absent
    std::string delivered;
  };
  // A string errorMsg passes through unchanged. An absent or null one yields the same default
  // text.
  const Msg messages[] = {{R"("errorMsg":"用户名或密码错误")", "用户名或密码错误"},
                          {nullptr, "网络出错了"},
                          {R"("errorMsg":null)", "网络出错了"}};
  // Only present members are joined. For example, body(nullptr, {nullptr, ...}) gives
  // {"data":"x"}, and body("1", first message) gives {"status":1,"errorMsg":"...","data":"x"}.
  auto body = [](const char* status, const Msg& msg) {
    std::vector<std::string> members;
    if (status) members.push_back(fmt::format(R"("status":{})", status));
    if (msg.member) members.push_back(msg.member);
    members.push_back(R"("data":"x")");
    return fmt::format("{{{}}}", fmt::join(members, ","));
  };
  for (const Msg& msg : messages) {
    for (const char* status : trueStatuses) {
      cases.push_back({"status " + body(status, msg), answer(body(status, msg)), {Kind::Success, ""}});
    }
    for (const char* status : falseStatuses) {
      cases.push_back({"status " + body(status, msg), answer(body(status, msg)), {Kind::Envelope, msg.delivered}});
    }
  }
  // Readings that the decoded Value and the kept document must agree on.
  const Case odd[] = {
      {"errorMsg number", answer(R"({"status":0,"errorMsg":42})"), {Kind::Envelope, "42"}},
      {"errorMsg real", answer(R"({"status":0,"errorMsg":1.5})"), {Kind::Envelope, "1.5"}},
      {"errorMsg boolean", answer(R"({"status":0,"errorMsg":true})"), {Kind::Envelope, "1"}},
      {"errorMsg object", answer(R"({"status":0,"errorMsg":{"a":[1,"b"]}})"), {Kind::Envelope, R"({"a":[1,"b"]})"}},
      {"status real", answer(R"({"status":0.5})"), {Kind::Success, ""}},
      {"status huge", answer(R"({"status":18446744073709551615})"), {Kind::Success, ""}},
      {"status beyond 64 bits", answer(R"({"status":18446744073709551616,"n":[123456789012345678901234567890]})"),
       {Kind::Success, ""}},
      {"status below -2^63", answer(R"({"status":-9223372036854775809})"), {Kind::Success, ""}},
      {"status 1e400", answer(R"({"status":1e400})"), {Kind::Success, ""}},
      {"status huge exponent", answer(R"({"status":1e99999999999999999999})"), {Kind::Success, ""}},
      {"status -0.0", answer(R"({"status":-0.0,"errorMsg":1E+2})"), {Kind::Envelope, "1E+2"}},
      {"status 2.5e-400", answer(R"({"status":2.5e-400,"errorMsg":-1e400})"), {Kind::Success, ""}},
      {"errorMsg beyond 64 bits", answer(R"({"status":0,"errorMsg":-18446744073709551617})"),
       {Kind::Envelope, "-18446744073709551617"}},
      {"errorMsg exact real", answer(R"({"status":0,"errorMsg":0.10})"), {Kind::Envelope, "0.10"}},
      {"status repeated", answer(R"({"status":1,"errorMsg":"a","status":0,"errorMsg":"b"})"), {Kind::Envelope, "b"}},
  };
  // In the odd readings, a non-string errorMsg is delivered as its JSON text as written, so 0.10
  // and 1E+2 keep their form. A boolean becomes 1 and an object is re-encoded compactly.
  // Out-of-range or non-zero statuses count as success, -0.0 counts as false, and repeated members
  // take their last value.
  cases.insert(cases.end(), std::begin(odd), std::end(odd));
  return cases;
}

// Only text/html bodies, charset allowed, are read. Other types, non-2xx codes, non-JSON or
// cut-off bodies and transport errors are exchange failures. A 204, an empty body or a non-object
// JSON top level is read and yields the default message.
std::vector<Case> exchangeCases() {
  const std::string ok = R"({"status":1})";
  std::vector<Case> cases = {
      {"text/html", answer(ok), {Kind::Success, ""}},
      {"text/html with charset", answer(ok, "text/html; charset=utf-8"), {Kind::Success, ""}},
      {"application/json", answer(ok, "application/json"), {Kind::Exchange, ""}},
      {"text/plain", answer(ok, "text/plain"), {Kind::Exchange, ""}},
      {"no content type", answer(ok, ""), {Kind::Exchange, ""}},
      {"204", answer("", "text/html", 204), {Kind::Envelope, "网络出错了"}},
      {"301", answer(ok, "text/html", 301), {Kind::Exchange, ""}},
      {"404", answer(ok, "text/html", 404), {Kind::Exchange, ""}},
      {"500", answer(R"({"status":0,"errorMsg":"boom"})", "text/html", 500), {Kind::Exchange, ""}},
      {"empty body", answer(""), {Kind::Envelope, "网络出错了"}},
      {"not JSON", answer("<html><body>Fatal error</body></html>"), {Kind::Exchange, ""}},
      {"JSON array", answer(R"([{"status":1}])"), {Kind::Envelope, "网络出错了"}},
      {"JSON text", answer(R"("status")"), {Kind::Envelope, "网络出错了"}},
  };
  // cutOffAfter truncates this body to ten bytes. The result is expected to fail like a non-JSON
  // body.
  Case cut{"cut-off body", answer(R"({"status":1,"data":"0123456789abcdefghij"})"), {Kind::Exchange, ""}};
  cut.answer.cutOffAfter = 10;
  cases.push_back(cut);
  Case refused{"refused connection", answer(ok), {Kind::Exchange, "Could not connect to the server."}};
  refused.refused = true;
  cases.push_back(refused);
  // The answer is delayed 3000 ms while run sets a 0.3 s client time-out, so the client gives up
  // first.
  Case slow{"time-out", answer(ok), {Kind::Exchange, "The request timed out."}};
  slow.answer.delayMs = 3000;
  slow.timesOut = true;
  cases.push_back(slow);
  return cases;
}

}  // namespace

class EnvelopeTest : public ModelFixture {
protected:
  // run changes the shared request time-out per case. Resetting it to 0, the value non-time-out
  // cases use, keeps later tests from inheriting 0.3 s.
  void TearDown() override {
    TNBaseRequestManager::setRequestTimeout(0);
    ModelFixture::TearDown();
  }

  // A port nobody listens on: a service started and stopped again.
  static std::string closedBaseUrl() {
    // If a service cannot even be started, port 9 on localhost is used as the closed address.
    localservice::LocalService closed;
    if (!closed.start()) return "http://127.0.0.1:9/app/";
    std::string url = closed.baseUrl();
    closed.stop();
    return url;
  }

  // `call(url, base, outcome, note)`: base is the service address the url is on.
  template <class Call>
  Outcome run(const Case& c, Call call, const std::string& endpoint = "envelope.php") {
    // A refused case posts to the closed address and queues nothing. The local service therefore
    // sees no request for it.
    std::string base = c.refused ? closedBaseUrl() : service().baseUrl();
    std::string url = base + endpoint;
    if (!c.refused) service().enqueue(endpoint, c.answer);
    TNBaseRequestManager::setRequestTimeout(c.timesOut ? 0.3 : 0);
    // outcome is shared so that any callback, even one arriving after run returns, writes into
    // live memory.
    auto outcome = std::make_shared<Outcome>();
    // note runs first in every callback. It counts the call and records the thread and the overlay
    // count at that moment, before the callback's own fields are set.
    auto note = [this, outcome] {
      ++outcome->calls;
      outcome->onMainThread = outcome->onMainThread && base::RunLoop::main().isMainThread();
      outcome->hudsInCallback = hudCount();
    };
    call(url, base, outcome, note);
    // Checked right after the call is started: its overlay must already be showing.
    EXPECT_EQ(hudCount(), 1u) << "the overlay shows while the call runs";
    waitFor([&] { return outcome->calls > 0; });
    // After the first callback, the main loop is drained. A stray second callback or a pending
    // overlay removal then shows up in checkCommon.
    base::RunLoop::main().runUntilIdle();
    return *outcome;
  }

  Outcome runBoolean(const Case& c) {
    // The boolean variant: success receives a bool, which is kept in successValue.
    return run(c, [](const std::string& url, const std::string&, std::shared_ptr<Outcome> outcome, auto note) {
      TNRequestManager::sharedRequest()->requestPostWithParameterForSuccessOrFailBlock(
          url, {{"sign", "t"}},
          [outcome, note](bool value) {
            note();
            outcome->success = true;
            outcome->successValue = value;
          },
          [outcome, note](const std::string& message) {
            note();
            outcome->message = message;
          });
    });
  }

  Outcome runDictionary(const Case& c) {
    // The dictionary variant: success receives the decoded answer, which is kept whole in
    // response.
    return run(c, [](const std::string& url, const std::string&, std::shared_ptr<Outcome> outcome, auto note) {
      TNRequestManager::sharedRequest()->requestPostWithParameterWithBlockDic(
          url, {{"pageid", "1"}},
          [outcome, note](const base::Value& response) {
            note();
            outcome->success = true;
            outcome->response = response;
          },
          [outcome, note](const std::string& message) {
            note();
            outcome->message = message;
          });
    });
  }

  // A record endpoint: the answer is kept as a document and judged from it.
  Outcome runRecord(const Case& c) {
    // The record endpoint builds its URL from the base address, so the base is pointed at the live
    // or closed service first. Afterwards it is set back to the live service, because refused
    // cases leave a dead address.
    Outcome outcome = run(
        c,
        [](const std::string&, const std::string& base, std::shared_ptr<Outcome> outcome, auto note) {
          TNRequestManager::setBaseAddress(base);
          TNRequestManager::sharedRequest()->requestMainHomeWithParameterWithBlock(
              {{"pageid", "1"}},
              [outcome, note](const std::shared_ptr<HomeItem>& item) {
                note();
                outcome->success = item != nullptr;
              },
              [outcome, note](const std::string& message) {
                note();
                outcome->message = message;
              });
        },
        "homeportal.php");
    TNRequestManager::setBaseAddress(service().baseUrl());
    return outcome;
  }

  // Every path must call exactly one callback, on the main thread, with no overlay counted inside
  // it or left afterwards.
  void checkCommon(const Outcome& outcome) {
    EXPECT_EQ(outcome.calls, 1) << "exactly one callback";
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.hudsInCallback, 0u) << "every overlay is gone before the callback";
    EXPECT_EQ(hudCount(), 0u);
    // The overlay view must also have left the window's subviews, not just the overlay count.
    for (const auto& view : window()->subviews()) {
      EXPECT_EQ(std::dynamic_pointer_cast<kit::ProgressHud>(view), nullptr) << "the overlay faded out and left the window";
    }
  }

  // Runs the case through the boolean, dictionary and record paths in turn, each with its own
  // queued answer. They differ only on exchange failures. The boolean path passes the platform's
  // description, while the dictionary and record paths pass one fixed text.
  void check(const Case& c) {
    SCOPED_TRACE(c.name);
    Outcome boolean = runBoolean(c);
    {
      SCOPED_TRACE("boolean variant");
      checkCommon(boolean);
      EXPECT_EQ(boolean.success, c.expected.kind == Kind::Success);
      switch (c.expected.kind) {
        case Kind::Success:
          EXPECT_TRUE(boolean.successValue);
          break;
        case Kind::Envelope:
          EXPECT_EQ(boolean.message, c.expected.message);
          break;
        case Kind::Exchange:
          // The message must be non-empty and be neither fixed text. It is compared exactly only
          // for refused and time-out cases, which supply the expected wording.
          EXPECT_FALSE(boolean.message.empty());
          EXPECT_NE(boolean.message, "网络错误!") << "the platform's description, not the fixed text";
          EXPECT_NE(boolean.message, "网络出错了");
          if (!c.expected.message.empty()) {
            EXPECT_EQ(boolean.message, c.expected.message);
          }
          break;
      }
    }
    Outcome dictionary = runDictionary(c);
    {
      SCOPED_TRACE("dictionary variant");
      checkCommon(dictionary);
      EXPECT_EQ(dictionary.success, c.expected.kind == Kind::Success);
      switch (c.expected.kind) {
        case Kind::Success:
          EXPECT_TRUE(dictionary.response.isDict());
          EXPECT_NE(dictionary.response.find("status"), nullptr) << "the whole answer is delivered";
          break;
        case Kind::Envelope:
          EXPECT_EQ(dictionary.message, c.expected.message);
          break;
        case Kind::Exchange:
          EXPECT_EQ(dictionary.message, "网络错误!");
          break;
      }
    }
    Outcome record = runRecord(c);
    {
      SCOPED_TRACE("record endpoint");
      checkCommon(record);
      EXPECT_EQ(record.success, c.expected.kind == Kind::Success);
      // A record failure reports the case's message for Envelope and the dictionary path's fixed
      // text for Exchange.
      if (c.expected.kind != Kind::Success) {
        EXPECT_EQ(record.message, c.expected.kind == Kind::Envelope ? c.expected.message : "网络错误!");
      }
    }
  }
};

TEST_F(EnvelopeTest, StatusAndErrorMessageTable) {
  for (const Case& c : envelopeCases()) check(c);
  // The boolean and dictionary paths both post to envelope.php, and the record path posts to
  // homeportal.php. No envelope case is refused, so the counts are twice and once the case count.
  EXPECT_EQ(service().requestCount("envelope.php"), 2 * envelopeCases().size());
  EXPECT_EQ(service().requestCount("homeportal.php"), envelopeCases().size());
}

TEST_F(EnvelopeTest, ContentTypesStatusesBodiesAndTransportFaults) {
  for (const Case& c : exchangeCases()) check(c);
}

// The form keeps its order, and special characters round-trip. A space, '&' and '=' in a value,
// and non-ASCII text, must arrive as sent.
TEST_F(EnvelopeTest, SuccessDeliversTheWholeAnswerAndSendsTheForm) {
  service().enqueue("envelope.php", answer(R"({"status":"1","list":[1,2],"名":"值"})"));
  base::Value received;
  bool done = false;
  TNRequestManager::sharedRequest()->requestPostWithParameterWithBlockDic(
      service().baseUrl() + "envelope.php", {{"b", "2 &="}, {"a", "中文"}},
      [&](const base::Value& response) {
        received = response;
        done = true;
      },
      [&](const std::string& message) { ADD_FAILURE() << message; done = true; });
  waitFor([&] { return done; });
  EXPECT_EQ(received["名"], base::Value("值"));
  EXPECT_EQ(received["list"].size(), 2u);
  auto request = service().lastRequestTo("envelope.php");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  // rfind from position 0 is a prefix test, so a charset parameter after the type is allowed.
  EXPECT_EQ(request->contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
  EXPECT_EQ(request->form, (localservice::FormFields{{"b", "2 &="}, {"a", "中文"}}));
}

// The slow call starts first. When the fast one finishes, every overlay goes, so the fast callback
// sees none and the slow call runs on without one until its own callback.
TEST_F(EnvelopeTest, TheFirstOfTwoOverlappingCallsRemovesBothOverlays) {
  service().enqueue("fast.php", answer(R"({"status":1})"));
  ScriptedAnswer slow = answer(R"({"status":1})");
  slow.delayMs = 1500;
  service().enqueue("slow.php", slow);

  std::vector<std::pair<std::string, size_t>> finished;  // (call, overlays seen in its callback)
  auto record = [&](std::string name) {
    // name is captured by value because record returns long before the callback runs. finished is
    // reached by reference.
    return [&, name](const base::Value&) { finished.emplace_back(name, hudCount()); };
  };
  auto fail = [&](const std::string& message) { ADD_FAILURE() << message; };
  TNRequestManager::sharedRequest()->requestPostWithParameterWithBlockDic(service().baseUrl() + "slow.php", {},
                                                                           record("slow"), fail);
  TNRequestManager::sharedRequest()->requestPostWithParameterWithBlockDic(service().baseUrl() + "fast.php", {},
                                                                           record("fast"), fail);
  EXPECT_EQ(hudCount(), 2u) << "one overlay per call";

  waitFor([&] { return !finished.empty(); });
  ASSERT_EQ(finished[0].first, "fast");
  EXPECT_EQ(finished[0].second, 0u);
  EXPECT_EQ(hudCount(), 0u) << "the slow call now runs without an overlay";

  waitFor([&] { return finished.size() == 2; });
  EXPECT_EQ(finished[1].first, "slow");
  EXPECT_EQ(finished[1].second, 0u);
}

// The call is started on another thread, which is joined before waiting. The failure callback must
// still run on the main thread with the answer's errorMsg, and no overlay may remain.
TEST_F(EnvelopeTest, CallsStartedOffTheMainThreadStillShowTheOverlayAndAnswerOnTheMainThread) {
  service().enqueue("envelope.php", answer(R"({"status":0,"errorMsg":"no"})"));
  std::string message;
  bool onMain = false;
  std::thread caller([&] {
    TNRequestManager::sharedRequest()->requestPostWithParameterForSuccessOrFailBlock(
        service().baseUrl() + "envelope.php", {}, [&](bool) { ADD_FAILURE() << "success"; },
        [&](const std::string& text) {
          onMain = base::RunLoop::main().isMainThread();
          message = text;
        });
  });
  caller.join();
  waitFor([&] { return !message.empty(); });
  EXPECT_EQ(message, "no");
  EXPECT_TRUE(onMain);
  EXPECT_EQ(hudCount(), 0u);
}
