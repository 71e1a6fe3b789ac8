/*
 * Tests the shared TransferEngine and HttpClient against two servers: the in-process service from
 * ServiceFixture, which counts connections and can delay or script answers, and RawServer, which
 * sends fixed raw bytes. Completions gathers the responses handed back on the engine's thread, so
 * a test can block until enough of them have arrived. The tests cover connection reuse, the
 * per-host connection limit, cancelling, starting exchanges from a completion, gzip decoding
 * against the body cap and the simulated round-trip delay.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "RawServer.h"
#include "ServiceFixture.h"
#include "net/TransferEngine.h"

using localservice::ScriptedAnswer;
using net::HttpRequest;
using net::HttpResponse;
using net::TransferEngine;
using E = HttpResponse::Error;

namespace {

// Completions collected from the network thread, waited for on the test's.
class Completions {
public:
  // Each returned callback appends its response and wakes waitFor. The callbacks capture this, so
  // the Completions must outlive every exchange started with them.
  TransferEngine::Completion add() {
    return [this](HttpResponse response) {
      std::lock_guard lock(mutex_);
      responses_.push_back(std::move(response));
      changed_.notify_all();
    };
  }
  // Returns false if fewer than count responses arrived within limit. The predicate also counts
  // responses that arrived before the wait began, and it ignores spurious wake-ups.
  bool waitFor(size_t count, std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return responses_.size() >= count; });
  }
  std::vector<HttpResponse> responses() {
    std::lock_guard lock(mutex_);
    return responses_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<HttpResponse> responses_;
};

HttpRequest get(const std::string& url, double timeout = 10) {
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = timeout;
  return request;
}

// 5000 'a' bytes, gzip-compressed (41 bytes).
const std::string kGzippedAs("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xed\xc1\x31\x01\x00\x00\x00\xc2\xa0\xac\xeb\x5f"
                             "\xc2\x14\x7e\x40\x01\x00\x00\x00\x00\x6f\x03\x76\x59\xf4\x4c\x88\x13\x00\x00",
                             41);

}  // namespace

using TransferEngineTest = ServiceFixture;

TEST_F(TransferEngineTest, ExchangesInTurnShareOneConnection) {
  for (int i = 0; i < 5; ++i) {
    // Odd rounds fetch a picture and even rounds post to the feed, so both kinds of exchange must
    // take turns on the single connection counted below.
    auto response = i % 2 ? client.get(service.rootUrl() + "pictures/news/1.jpg") : post("homeportal.php", {{"pageid", "1"}});
    ASSERT_TRUE(response.transportOk()) << response.errorDescription;
    EXPECT_EQ(response.status, 200);
  }
  EXPECT_EQ(service.connectionCount(), 1u);
}

TEST_F(TransferEngineTest, AtMostSixConnectionsToAHostAndTheRestWaitForOne) {
  ScriptedAnswer slow = ScriptedAnswer::json("{}");
  // Each answer takes 300 ms, so all ten requests are outstanding together and four of them must
  // wait behind the six connections. Both the peak and the total connection counts therefore equal
  // the limit.
  slow.delayMs = 300;
  service.setFixedAnswer("homeportal.php", slow);
  Completions done;
  for (int i = 0; i < 10; ++i) {
    TransferEngine::shared().start(client.request(service.baseUrl() + "homeportal.php"), done.add());
  }
  ASSERT_TRUE(done.waitFor(10));
  for (const auto& response : done.responses()) EXPECT_EQ(response.status, 200) << response.errorDescription;
  EXPECT_EQ(service.peakOpenConnections(), size_t(TransferEngine::kMaxConnectionsPerHost));
  EXPECT_EQ(service.connectionCount(), size_t(TransferEngine::kMaxConnectionsPerHost));
  EXPECT_EQ(service.requestCount("homeportal.php"), 10u);
}

// A cancelled exchange completes once, with Cancelled, long before its answer would come; an
// exchange already finished is not touched by a late cancel, and others go on.
TEST_F(TransferEngineTest, CancelEndsTheExchangeWithOneCompletion) {
  ScriptedAnswer slow = ScriptedAnswer::json("{}");
  slow.delayMs = 5000;
  service.setFixedAnswer("/pictures/news/9.jpg", slow);
  auto& engine = TransferEngine::shared();
  Completions done;
  auto start = std::chrono::steady_clock::now();
  TransferEngine::Id slowId = engine.start(get(service.rootUrl() + "pictures/news/9.jpg"), done.add());
  TransferEngine::Id quickId = engine.start(get(service.rootUrl() + "pictures/news/2.jpg"), done.add());
  // Cancelled right after starting, while its answer is still 5 s away; the 3 s bound below shows
  // that its completion did not wait for that answer.
  engine.cancel(slowId);
  ASSERT_TRUE(done.waitFor(2));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // A repeated cancel, a cancel of an exchange that has already finished and a cancel of id 0 must
  // each add no completion, which the one-second wait for a third response checks.
  engine.cancel(slowId);
  engine.cancel(quickId);
  engine.cancel(0);
  EXPECT_FALSE(done.waitFor(3, std::chrono::seconds(1)));
  int cancelled = 0, answered = 0;
  for (const auto& response : done.responses()) {
    if (response.error == E::Cancelled) {
      ++cancelled;
      EXPECT_EQ(response.errorDescription, "The exchange was cancelled.");
      EXPECT_EQ(response.status, 0);
    } else if (response.status == 200) {
      ++answered;
    }
  }
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(answered, 1);
}

TEST_F(TransferEngineTest, CompletionsMayStartExchangesAndSynchronousCallsRefuseToWaitThere) {
  auto& engine = TransferEngine::shared();
  Completions done;
  std::atomic<bool> refused{false};
  engine.start(get(service.rootUrl() + "pictures/news/3.jpg"), [&, url = service.rootUrl()](HttpResponse) {
    // A synchronous get from inside a completion is expected to fail with E::Other rather than
    // wait there. Starting another asynchronous exchange from the same place must still work and
    // complete.
    refused = client.get(url + "pictures/news/4.jpg").error == E::Other;
    engine.start(get(url + "pictures/news/5.jpg"), done.add());
  });
  ASSERT_TRUE(done.waitFor(1));
  EXPECT_TRUE(refused);
  EXPECT_EQ(done.responses()[0].status, 200);
}

TEST(TransferEngineCoding, CompressedAnswersAreDecodedBeforeTheCap) {
  RawServer server({{"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 41\r\n\r\n" + kGzippedAs}});
  net::HttpClient client;
  // The cap applies to the decoded body: 5000 admits exactly the 5000 bytes that the 41 compressed
  // bytes expand to, while 4999 below gives TooLarge.
  client.setMaxBodyBytes(5000);
  HttpResponse whole = client.get(server.url("/feed"));
  ASSERT_TRUE(whole.transportOk()) << whole.errorDescription;
  EXPECT_EQ(whole.body, std::string(5000, 'a'));
  ASSERT_FALSE(server.requests().empty());
  const std::string request = server.requests()[0];
  // The recorded request must carry an Accept-Encoding header that names gzip.
  EXPECT_NE(request.find("Accept-Encoding: "), std::string::npos) << request;
  EXPECT_NE(request.find("gzip"), std::string::npos) << request;

  client.setMaxBodyBytes(4999);   // 41 bytes on the wire, 5000 once decoded
  EXPECT_EQ(client.get(server.url("/feed")).error, E::TooLarge);
}

TEST(TransferEngineCoding, AnUndecodableBodyIsAnError) {
  // The five body bytes are not a gzip stream, so the client must report a decode failure and hand
  // back no body.
  RawServer server({{"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nnot z"}});
  net::HttpClient client;
  HttpResponse response = client.get(server.url("/feed"));
  EXPECT_EQ(response.error, E::Other);
  EXPECT_EQ(response.errorDescription, "The answer could not be decoded.");
  EXPECT_TRUE(response.body.empty());
}

// The service's own feed travels compressed when it is large.
TEST_F(TransferEngineTest, ALargeFeedArrivesWhole) {
  // A pagesize of 500 makes the feed large; the check is only that the body, once decoded, parses
  // as JSON.
  auto response = post("homeportal.php", {{"pageid", "1"}, {"pagesize", "500"}});
  ASSERT_TRUE(response.transportOk()) << response.errorDescription;
  auto json = base::parseJson(response.body);
  ASSERT_TRUE(json.ok()) << json.error;
}

// The simulated link: a new connection's first answer waits two round trips, later ones one.
TEST_F(TransferEngineTest, TheSimulatedLinkChargesRoundTripsPerConnectionAndRequest) {
  constexpr int kRoundTripMs = 100;
  service.setRoundTripMs(kRoundTripMs);
  EXPECT_EQ(service.roundTripMs(), kRoundTripMs);
  auto timed = [&] {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.get(service.rootUrl() + "pictures/news/1.jpg").status, 200);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  double first = timed();
  double second = timed();
  // These are lower bounds only. The first request pays two round trips because it opens the
  // connection, and the second reuses that connection and pays one.
  EXPECT_GE(first, 2 * kRoundTripMs);
  EXPECT_GE(second, kRoundTripMs);
  EXPECT_EQ(service.connectionCount(), 1u);
  // A negative round trip is stored as 0.
  service.setRoundTripMs(-5);
  EXPECT_EQ(service.roundTripMs(), 0);
}
