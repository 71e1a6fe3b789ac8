/*
 * Exercises net::HttpClient against the fixture's local service, a bound socket that does not
 * listen, and local files. The checks cover form encoding, status and header reporting, spare body
 * capacity, timeouts, cut-off and oversized bodies, refused connections, bad URLs and concurrent
 * use. Tests built on HttpClientTest share the fixture's service and client. A test scripts
 * answers with enqueue or setFixedAnswer, sends with the fixture's post helper or the client
 * directly, then checks both the response and what the service recorded. The file tests build
 * their own HttpClient and temporary files and remove the files again.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "ServiceFixture.h"
#include "base/JsonPadding.h"

using localservice::ScriptedAnswer;
using net::HttpClient;
using net::HttpResponse;

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time on the monotonic clock, in fractional seconds, so a change to the system clock
// cannot disturb the timing checks.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

TEST(FormEncode, PercentEncodesUtf8AndKeepsUnreserved) {
  // Spaces become %20 rather than '+', and the UTF-8 bytes of 中 become %E4%B8%AD. The characters &
  // = + % / ? are escaped while ~ . _ - stay as they are, and an empty value still yields
  // "empty=".
  EXPECT_EQ(HttpClient::formEncode({{"a b", "中"}, {"k", "x&y=z+1%/?~._-"}, {"empty", ""}}),
            "a%20b=%E4%B8%AD&k=x%26y%3Dz%2B1%25%2F%3F~._-&empty=");
  // An empty form encodes to an empty string, with no stray '=' or '&'.
  EXPECT_EQ(HttpClient::formEncode({}), "");
}

using HttpClientTest = ServiceFixture;

TEST_F(HttpClientTest, ChineseFormFieldsArriveDecodedAsSent) {
  // Mixes multibyte text, an emoji, characters that are special in form encoding, a lone space, an
  // empty value and a newline, so any loss in encoding or decoding shows up as a mismatch of the
  // whole form.
  HttpClient::Form form = {{"comment", "今天的新闻很好看！👍 a+b=c & 100%"},
                           {"名字", "张三"},
                           {"blank", " "},
                           {"empty", ""},
                           {"newline", "第一行\n第二行"}};
  auto response = post("comment.php", form);
  ASSERT_TRUE(response.transportOk()) << response.errorDescription;
  auto received = service.lastRequestTo("comment.php");
  ASSERT_TRUE(received);
  EXPECT_EQ(received->method, "POST");
  EXPECT_EQ(received->contentType, "application/x-www-form-urlencoded");
  // Compares the whole ordered list of pairs, so field names and order matter as well as values.
  EXPECT_EQ(received->form, form);
}

TEST_F(HttpClientTest, ReportsStatusContentTypeAndBody) {
  struct Case {
    int status;
    std::string type, expectedType, body;
  };
  // The expected type is the media type lower-cased and stripped of parameters, so "Text/HTML;
  // charset=UTF-8" becomes "text/html", while contentTypeHeader keeps the header as sent. The 404
  // and 500 rows show that error statuses still count as transport success.
  const Case cases[] = {
      {200, "text/html", "text/html", R"({"status":1})"},
      {200, "application/json", "application/json", "{}"},
      {200, "Text/HTML; charset=UTF-8", "text/html", "<p>x</p>"},
      {204, "text/plain", "text/plain", ""},
      {404, "text/html", "text/html", "missing"},
      {500, "text/plain", "text/plain", "oops"},
      {200, "", "", "no type"},
  };
  for (const auto& c : cases) {
    ScriptedAnswer answer;
    answer.status = c.status;
    answer.contentType = c.type;
    answer.body = c.body;
    service.enqueue("homeportal.php", answer);
    auto response = post("homeportal.php", {{"pageid", "1"}});
    SCOPED_TRACE(c.status);
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(response.transportOk()) << response.errorDescription;
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.contentType, c.expectedType);
    EXPECT_EQ(response.contentTypeHeader, c.type);
    EXPECT_EQ(response.body, c.body);
  }
}

TEST_F(HttpClientTest, BodiesKeepSpareCapacityForReadersThatReadAhead) {
  // Sizes from one byte to past 64 KiB check that every body keeps at least base::kJsonPadding
  // bytes of spare capacity, so a reader that looks a little past the end still touches allocated
  // memory.
  for (size_t size : {size_t{1}, size_t{15}, size_t{4000}, size_t{70001}}) {
    SCOPED_TRACE(size);
    std::string body(size, 'x');
    body.front() = '[';
    body.back() = ']';
    service.enqueue("homeportal.php", ScriptedAnswer::json(body));
    auto response = post("homeportal.php", {});
    ASSERT_TRUE(response.transportOk()) << response.errorDescription;
    EXPECT_EQ(response.body, body);
    EXPECT_GE(response.body.capacity() - response.body.size(), base::kJsonPadding);
  }
}

TEST_F(HttpClientTest, SlowAnswerTimesOut) {
  ScriptedAnswer slow = ScriptedAnswer::json(R"({"status":1})");
  // The service waits 5 s before answering, far beyond the 0.3 s timeout set below.
  slow.delayMs = 5000;
  service.setFixedAnswer("homeportal.php", slow);
  client.setTimeout(0.3);
  auto start = Clock::now();
  auto response = post("homeportal.php", {});
  EXPECT_EQ(response.error, HttpResponse::Error::TimedOut);
  EXPECT_EQ(response.errorDescription, "The request timed out.");
  EXPECT_EQ(response.status, 0);
  // The 3 s bound allows for scheduling slack while still proving the client did not wait out the
  // 5 s delay.
  EXPECT_LT(secondsSince(start), 3.0);
}

TEST_F(HttpClientTest, BodyCutOffMidwayIsAnError) {
  ScriptedAnswer cut = ScriptedAnswer::json(std::string(20000, 'x'));
  // The service stops after 1000 of the 20000 bytes, so the client must report CutOff and drop the
  // partial body rather than return it.
  cut.cutOffAfter = 1000;
  service.enqueue("incomeinfo.php", cut);
  auto response = post("incomeinfo.php", {{"sign", "s"}});
  EXPECT_EQ(response.error, HttpResponse::Error::CutOff);
  EXPECT_FALSE(response.errorDescription.empty());
  EXPECT_TRUE(response.body.empty());
  // The next exchange is unaffected.
  EXPECT_TRUE(post("incomeinfo.php", {{"sign", "s"}}).transportOk());
}

TEST_F(HttpClientTest, RefusedConnectionIsNoConnection) {
  // A bound socket that does not listen: its port refuses connections and stays ours meanwhile.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The port is read back with getsockname because sin_port was left at 0, letting the system pick
  // a free one at bind.
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/app/homeportal.php";
  auto response = client.postForm(url, {{"pageid", "1"}});
  // The socket is closed only after the request, so no other listener can take the port while the
  // client connects.
  close(fd);
  EXPECT_EQ(response.error, HttpResponse::Error::NoConnection);
  EXPECT_EQ(response.errorDescription, "Could not connect to the server.");
}

TEST_F(HttpClientTest, BodyAboveTheCapIsTooLarge) {
  // The cap is inclusive: a 4096-byte body passes, while 4097 bytes fail with TooLarge and an
  // empty body.
  client.setMaxBodyBytes(4096);
  service.enqueue("homeportal.php", ScriptedAnswer::json(std::string(4096, 'a')));
  service.enqueue("homeportal.php", ScriptedAnswer::json(std::string(4097, 'a')));
  auto atCap = post("homeportal.php", {});
  ASSERT_TRUE(atCap.transportOk()) << atCap.errorDescription;
  EXPECT_EQ(atCap.body.size(), 4096u);
  auto above = post("homeportal.php", {});
  EXPECT_EQ(above.error, HttpResponse::Error::TooLarge);
  EXPECT_TRUE(above.body.empty());
  // The service's own 500-item feed is far above the cap as well.
  EXPECT_EQ(post("homeportal.php", {{"pageid", "1"}, {"pagesize", "500"}}).error, HttpResponse::Error::TooLarge);
}

TEST_F(HttpClientTest, BadAddressesAreRefusedBeforeSending) {
  // Covers an empty string, text with no scheme, an unsupported scheme and an http URL with no
  // host.
  for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "http://"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(client.get(url).error, HttpResponse::Error::BadUrl);
  }
  // A form is never posted to a local file.
  EXPECT_EQ(client.postForm("file:///etc/hostname", {{"a", "b"}}).error, HttpResponse::Error::BadUrl);
}

TEST(HttpClientFile, ReadsLocalFiles) {
  // The file is removed again before the missing-file check, so the same path then names nothing.
  std::string path = ::testing::TempDir() + "taluno_net_file_test.html";
  std::string content = "<p>本地文件</p>\n";
  // Binary mode keeps the trailing newline byte for byte, so the body comparison is exact.
  std::ofstream(path, std::ios::binary) << content;
  HttpClient client;
  auto response = client.get("file://" + path);
  ASSERT_TRUE(response.transportOk()) << response.errorDescription;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.contentType, "text/html");
  EXPECT_EQ(response.body, content);

  // One byte below the file size, so the file is over the cap and reading it fails as TooLarge.
  client.setMaxBodyBytes(content.size() - 1);
  EXPECT_EQ(client.get("file://" + path).error, HttpResponse::Error::TooLarge);
  std::remove(path.c_str());

  // Once the file is removed, the same URL fails at transport level and still gives a description.
  auto missing = client.get("file://" + path);
  EXPECT_FALSE(missing.transportOk());
  EXPECT_FALSE(missing.errorDescription.empty());
}

TEST_F(HttpClientTest, GetsTheSamePictureEachTime) {
  std::string url = service.rootUrl() + "pictures/news/7.jpg";
  auto first = client.get(url);
  auto second = client.get(url);
  ASSERT_TRUE(first.transportOk()) << first.errorDescription;
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.contentType, "image/jpeg");
  EXPECT_EQ(first.body, second.body);
  // Both requests reached the service, so the client did not serve the second from a cache.
  EXPECT_EQ(service.pictureRequestCount(), 2u);

  // A successful header decode shows the bytes form a real JPEG; tjDecompressHeader3 returns 0 on
  // success and fills in the image size.
  tjhandle decoder = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  EXPECT_EQ(tjDecompressHeader3(decoder, reinterpret_cast<const unsigned char*>(first.body.data()),
                                first.body.size(), &width, &height, &subsampling, &colorspace),
            0);
  tjDestroy(decoder);
  EXPECT_EQ(width, 580);
  EXPECT_EQ(height, 290);

  // A different picture number gives different bytes, and a name that is not a number gives 404.
  EXPECT_NE(client.get(service.rootUrl() + "pictures/news/8.jpg").body, first.body);
  EXPECT_EQ(client.get(service.rootUrl() + "pictures/news/x.jpg").status, 404);
}

TEST_F(HttpClientTest, ConcurrentCallsFromSeveralThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  // Four threads make five calls each through the one shared client, with pageids 1 to 20
  // (t*5+i+1, so thread 3, call 4 gives 20).
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        auto r = client.postForm(service.baseUrl() + "homeportal.php", {{"pageid", std::to_string(t * 5 + i + 1)}});
        if (r.transportOk() && r.status == 200) ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 20);
  // The service's count confirms that each of the 20 calls reached it exactly once, not just that
  // 20 responses came back.
  EXPECT_EQ(service.requestCount("homeportal.php"), 20u);
}

// Local files read through the engine from several threads at once.
TEST(HttpClientFile, ReadsFromSeveralThreadsAtOnce) {
  std::string path = ::testing::TempDir() + "taluno_net_threads_test.json";
  std::ofstream(path, std::ios::binary) << "{}";
  HttpClient client;
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      auto r = client.get("file://" + path);
      // A read counts only when body and type match exactly.
      if (r.transportOk() && r.body == "{}" && r.contentType == "application/json") ++ok;
    });
  }
  for (auto& t : threads) t.join();
  // The file is removed only after every thread has joined, so none of them can find it missing.
  std::remove(path.c_str());
  EXPECT_EQ(ok.load(), 3);
}
