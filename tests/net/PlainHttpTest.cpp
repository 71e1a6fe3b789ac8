/*
 * Tests the client's own HTTP/1.1 code on raw bytes. RawServer sends scripted answers byte for
 * byte and records each request, so the tests can check how HttpClient frames requests, reads
 * status lines, headers and bodies, follows redirects and fails on bad input. HttpAnswerParser is
 * also fed directly, split at every byte and under random corruption, to show that its result does
 * not depend on how the input arrives. HttpUrl parsing and resolution are checked on their own. A
 * fake resolver installed with setNameResolverForTesting shows that name lookup is bounded by the
 * request's deadline, and is removed at the end.
 */
#include <gtest/gtest.h>

#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "RawServer.h"
#include "net/HttpAnswerParser.h"
#include "net/HttpClient.h"
#include "net/HttpUrl.h"
#include "net/NameLookup.h"

using net::HttpAnswerParser;
using net::HttpClient;
using net::HttpResponse;
using net::HttpUrl;
using E = HttpResponse::Error;

namespace {

// Builds a 200 answer. Headers must each end in CRLF, and the extra CRLF added here ends the
// header block before the body.
std::string ok(const std::string& headers, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + headers + "\r\n" + body;
}

}  // namespace

TEST(PlainHttp, MalformedOrCutOffAnswersFailCleanly) {
  struct Case {
    const char* name;
    std::string bytes;
    E error;
    // When set, the connection stays open after the bytes are sent, so the client can only end by
    // reaching its deadline.
    bool holdOpen = false;
  };
  // A single header line of about 70 KiB; its case expects Other, not TooLarge, even though the
  // body is empty.
  const std::string hugeHeader = "X-Big: " + std::string(70 * 1024, 'a') + "\r\n";
  // Malformed syntax gives Other, input that ends early gives CutOff, and sizes over the 4096-byte
  // cap give TooLarge even with few body bytes present. Held-open connections give TimedOut, and a
  // server that closes without a byte gives NoConnection. For example, "1FFFFFFFFFFFFFFFF" has 17
  // hex digits, more than 64 bits can hold.
  const Case cases[] = {
      {"nothing at all", "", E::NoConnection},
      {"not http", "HTP/1.1 200 OK\r\n\r\n", E::Other},
      {"status not a number", "HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n", E::Other},
      {"status too short", "HTTP/1.1 20\r\n\r\n", E::Other},
      {"http/2 status line", "HTTP/2 200\r\n\r\n", E::Other},
      {"truncated headers", "HTTP/1.1 200 OK\r\nContent-Le", E::CutOff},
      {"header without colon", ok("Content-Length 2\r\n", "ab"), E::Other},
      {"folded header", ok("Content-Type: text/html\r\n  ; charset=utf-8\r\nContent-Length: 2\r\n", "ab"), E::Other},
      {"huge headers", ok(hugeHeader, ""), E::Other},
      {"length larger than body", ok("Content-Length: 100\r\n", "short"), E::CutOff},
      {"negative length", ok("Content-Length: -1\r\n", "x"), E::Other},
      {"conflicting lengths", ok("Content-Length: 1\r\nContent-Length: 2\r\n", "xy"), E::Other},
      {"length above the cap", ok("Content-Length: 5000\r\n", "x"), E::TooLarge},
      {"body above the cap until close", ok("", std::string(5000, 'x')), E::TooLarge},
      {"bad chunk size", ok("Transfer-Encoding: chunked\r\n", "zz\r\nab\r\n0\r\n\r\n"), E::Other},
      {"empty chunk size", ok("Transfer-Encoding: chunked\r\n", "\r\nab\r\n0\r\n\r\n"), E::Other},
      {"chunk size overflow", ok("Transfer-Encoding: chunked\r\n", "1FFFFFFFFFFFFFFFF\r\nab"), E::Other},
      {"chunk above the cap", ok("Transfer-Encoding: chunked\r\n", "FFFFFFFF\r\nab"), E::TooLarge},
      {"chunk longer than its size", ok("Transfer-Encoding: chunked\r\n", "2\r\nabc\r\n0\r\n\r\n"), E::Other},
      {"chunked without last chunk", ok("Transfer-Encoding: chunked\r\n", "2\r\nab\r\n"), E::CutOff},
      {"unknown coding", ok("Transfer-Encoding: gzip, chunked\r\n", "2\r\nab\r\n0\r\n\r\n"), E::Other},
      {"protocol switch", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n", E::Other},
      {"silent server past the deadline", "", E::TimedOut, true},
      {"no body past the deadline", ok("Content-Length: 10\r\n", "abc"), E::TimedOut, true},
      {"chunks stop past the deadline", ok("Transfer-Encoding: chunked\r\n", "2\r\nab\r\n"), E::TimedOut, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server({{c.bytes, c.holdOpen}});
    HttpClient client;
    client.setTimeout(0.3);
    client.setMaxBodyBytes(4096);
    // Every case uses the same 0.3 s timeout and 4096-byte cap set just above.
    HttpResponse response = client.postForm(server.url("/app/x.php"), {{"a", "1"}});
    EXPECT_EQ(response.error, c.error) << response.errorDescription;
    EXPECT_FALSE(response.errorDescription.empty());
    // A failure leaves no partial status or body behind, whatever stage it was reached at.
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
    if (c.error == E::TimedOut) {
      EXPECT_EQ(response.errorDescription, "The request timed out.");
    }
  }
}

TEST(PlainHttp, ReadsEveryWayOfFramingABody) {
  struct Case {
    const char* name;
    std::string bytes;
    long status;
    std::string type, body;
  };
  // Content-Length 5 takes "hello" and ignores the rest, and without framing the body runs to
  // close with the type lower-cased and trimmed. Chunked framing wins over Content-Length, with
  // the ";x=y" extension and the trailer skipped. Bare LF line ends, HTTP/1.0 and a missing reason
  // phrase are read, the 100 Continue is skipped, and 204 has no body despite its Content-Length.
  const Case cases[] = {
      {"length, extra bytes ignored", ok("Content-Length: 5\r\n", "hello world"), 200, "", "hello"},
      {"until close", ok("content-TYPE:  Text/Plain \r\n", "to the end"), 200, "text/plain", "to the end"},
      {"chunked with extensions and trailers",
       ok("Transfer-Encoding: Chunked\r\nContent-Length: 3\r\n", "5;x=y\r\nhello\r\n6\r\n world\r\n0\r\nT: 1\r\n\r\n"),
       200, "", "hello world"},
      {"bare line feeds", "HTTP/1.0 404 Not Found\nContent-Type: text/html\nContent-Length: 2\n\nno", 404, "text/html",
       "no"},
      {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + ok("Content-Length: 2\r\n", "ok"), 200, "", "ok"},
      {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", 204, "", ""},
      {"no reason phrase", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", 200, "", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server({{c.bytes}});
    HttpClient client;
    client.setTimeout(10);
    // The query is kept but the fragment is not sent, as the request line check below shows.
    HttpResponse response = client.get(server.url("/pictures/a.jpg?w=1#frag"));
    ASSERT_TRUE(response.transportOk()) << response.errorDescription;
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.contentType, c.type);
    EXPECT_EQ(response.body, c.body);
    EXPECT_GE(response.body.capacity() - response.body.size(), HttpClient::kBodySpareBytes);
    ASSERT_EQ(server.requests().size(), 1u);
    // 34 characters: "GET " (4) plus "/pictures/a.jpg?w=1" (19) plus " HTTP/1.1" (9) plus CRLF
    // (2).
    EXPECT_EQ(server.requests()[0].substr(0, 34), "GET /pictures/a.jpg?w=1 HTTP/1.1\r\n");
  }
}

TEST(PlainHttp, ParserGivesTheSameAnswerHoweverTheBytesAreSplit) {
  const std::string answer = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: a/b\r\n"
                             "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n1;e\r\nd\r\n0\r\n\r\n";
  // Every split from one byte up to all but one byte, including splits inside a CRLF, inside the
  // chunk extension and between the two answers.
  for (size_t split = 1; split < answer.size(); ++split) {
    SCOPED_TRACE(split);
    // A fresh parser for each split, fed directly without any socket.
    HttpAnswerParser parser(100, 8);
    parser.feed(std::string_view(answer).substr(0, split));
    ASSERT_EQ(parser.feed(std::string_view(answer).substr(split)), HttpAnswerParser::State::Done);
    EXPECT_EQ(parser.status(), 200);
    EXPECT_EQ(parser.contentType(), "a/b");
    // Chunks of 3 and 1 bytes join to "abcd", and the 100 Continue before them leaves no trace in
    // status or body.
    EXPECT_EQ(parser.takeBody(), "abcd");
  }
}

// Corrupted answers, cut at random places, always end as a finished answer or a failure within
// the limits, never a crash or a body past the cap.
TEST(PlainHttp, ParserSurvivesCorruptedAnswers) {
  const std::string answers[] = {
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n10\r\n0123456789abcdef\r\n0\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Type: text/html\r\n\r\nhello world!",
  };
  // The fixed seed makes every run corrupt the same bytes, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    std::string bytes = answers[round % 2];
    // One to three bytes per round are overwritten with random values at random positions.
    for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips) {
      bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    }
    HttpAnswerParser parser(16, 8);
    // A split at 0 feeds an empty first piece.
    size_t split = random() % bytes.size();
    parser.feed(std::string_view(bytes).substr(0, split));
    parser.feed(std::string_view(bytes).substr(split));
    // finish marks the end of input, so a parser still waiting for bytes must settle as Done or
    // Failed.
    auto state = parser.finish();
    ASSERT_TRUE(state == HttpAnswerParser::State::Done || state == HttpAnswerParser::State::Failed) << bytes;
    if (state == HttpAnswerParser::State::Done) {
      // With 16 as the first constructor argument, no finished body may exceed 16 bytes, even when
      // corruption alters a length.
      ASSERT_LE(parser.takeBody().size(), 16u) << bytes;
    } else {
      // A failed parse always names its error.
      ASSERT_NE(parser.error(), E::None);
    }
  }
}

TEST(PlainHttp, SendsAFormRequestWithItsLengthAndHost) {
  RawServer server({{ok("Content-Length: 0\r\n", "")}});
  HttpClient client;
  client.setTimeout(1e300);   // must not overflow the deadline into the past
  // The query string stays in the request target alongside the form body.
  ASSERT_TRUE(client.postForm(server.url("/app/c.php?x=1"), {{"k", "a b"}}).transportOk());
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string request = server.requests()[0];
  EXPECT_EQ(request.substr(0, 30), "POST /app/c.php?x=1 HTTP/1.1\r\n");
  EXPECT_NE(request.find("\r\nHost: 127.0.0.1:"), std::string::npos);
  EXPECT_NE(request.find("\r\nConnection: close\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  // 7 is the length of "k=a%20b", which follows the blank line that ends the headers.
  EXPECT_NE(request.find("\r\nContent-Length: 7\r\n\r\nk=a%20b"), std::string::npos);
}

TEST(PlainHttp, FollowsRedirectsLikeLibcurl) {
  // The Location "next?b=2" is relative and resolves against /app/first.php into /app/next?b=2.
  const std::string moved = "HTTP/1.1 302 Found\r\nLocation: next?b=2\r\nContent-Length: 0\r\n\r\n";
  const std::string kept = "HTTP/1.1 307 Temporary\r\nLocation: /other\r\nContent-Length: 0\r\n\r\n";
  // The three answers go to the three requests in order.
  RawServer server({{moved}, {kept}, {ok("Content-Length: 4\r\n", "done")}});
  HttpClient client;
  HttpResponse response = client.postForm(server.url("/app/first.php"), {{"a", "1"}});
  ASSERT_TRUE(response.transportOk()) << response.errorDescription;
  EXPECT_EQ(response.body, "done");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].substr(0, 23), "GET /app/next?b=2 HTTP/");   // a POST answered by 302 goes on as a GET
  // The 307 keeps the method of the request it answers, which is already GET here.
  EXPECT_EQ(requests[2].substr(0, 15), "GET /other HTTP");

  RawServer loop({{"HTTP/1.1 301 Moved\r\nLocation: /again\r\n\r\n"}});
  // The single 301 keeps pointing to /again.
  HttpResponse looped = client.get(loop.url("/"));
  EXPECT_EQ(looped.errorDescription, "Too many redirects.");
  // Six requests: the first plus five followed redirects, after which the client stops with the
  // error above.
  EXPECT_EQ(loop.requests().size(), 6u);

  RawServer elsewhere({{"HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\n\r\n"}});
  // A redirect to a scheme the client refuses fails as BadUrl, just like a bad address given
  // directly.
  EXPECT_EQ(client.get(elsewhere.url("/")).error, E::BadUrl);
}

TEST(PlainHttp, AddressesAreReadStrictly) {
  // The scheme is read case-insensitively, and the IPv6 brackets are kept only in the Host header.
  // An empty path becomes "/" before the query, and the fragment is dropped.
  auto url = HttpUrl::parse("HTTP://[::1]:8080?q=1#f");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->host, "::1");
  EXPECT_EQ(url->port, "8080");
  EXPECT_EQ(url->target, "/?q=1");
  EXPECT_EQ(url->hostHeader, "[::1]:8080");
  // Refused: no host, a space in the host, ports 0 and 65536, a non-numeric port, user info, an
  // unclosed bracket, and a CR LF inside the path.
  for (const char* bad : {"http://", "http://a b/", "http://h:0/", "http://h:65536/", "http://h:8x/", "http://u@h/",
                          "http://[::1/", "http://h/\r\nX: y"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(HttpUrl::parse(bad));
  }
  struct Case {
    const char *base, *location, *expected;
  };
  // A relative name replaces the last path segment and drops the base query, while "/c?d" replaces
  // the whole path. "//g/x" replaces host and port, a base with no path acts as "/", and an
  // absolute URL replaces everything.
  for (const Case& c : std::vector<Case>{{"http://h/a/b?q", "c", "http://h/a/c"},
                                         {"http://h/a/b", "/c?d", "http://h/c?d"},
                                         {"http://h:1/a", "//g/x", "http://g/x"},
                                         {"http://h", "c", "http://h/c"},
                                         {"http://h/a", "https://s/x", "https://s/x"}}) {
    EXPECT_EQ(HttpUrl::resolve(c.base, c.location), c.expected) << c.base << " + " << c.location;
  }
}

TEST(PlainHttp, NamedHostsAreLookedUp) {
  RawServer server({{ok("Content-Length: 2\r\n", "hi")}});
  std::string url = server.url("/x");
  url.replace(url.find("127.0.0.1"), 9, "localhost");
  HttpClient client;
  HttpResponse response = client.get(url);
  // localhost may resolve to ::1 first: the client tries every address in turn.
  ASSERT_TRUE(response.transportOk()) << response.errorDescription;
  EXPECT_EQ(response.body, "hi");
}

namespace {

// A stand-in for the system's name lookup: answers "unknown name", or hangs (a name server that
// never replies) until released.
struct FakeNameServer {
  // Guards the flags and counters below, which both the test thread and the lookup read and
  // change.
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  // hang makes resolve wait; released ends that wait early.
  static inline bool hang = false;
  static inline bool released = false;
  // asked counts lookups begun and answered counts lookups that returned, so the test can see one
  // still in progress.
  static inline int asked = 0;
  static inline int answered = 0;

  // Takes the same parameters as getaddrinfo but ignores them, and returns EAI_NONAME after any
  // wait.
  static int resolve(const char*, const char*, const addrinfo*, addrinfo**) {
    std::unique_lock lock(mutex);
    ++asked;
    // Gives up on its own after a while, so that a client that waits for it fails instead of hanging.
    changed.wait_for(lock, std::chrono::seconds(5), [] { return !hang || released; });
    ++answered;
    // Wakes the test, which waits for answered to reach 2 before going on.
    changed.notify_all();
    return EAI_NONAME;
  }
};

}  // namespace

TEST(PlainHttp, NameLookupEndsWithinTheDeadline) {
  using Fake = FakeNameServer;
  // Every lookup from here until the reset at the end goes to the fake.
  net::setNameResolverForTesting(&Fake::resolve);
  HttpClient client;
  client.setTimeout(0.3);

  Fake::hang = false;
  // With no hang, the fake's EAI_NONAME becomes NoConnection with the host-not-found message.
  HttpResponse unknown = client.get("http://unknown.invalid:8080/x");
  EXPECT_EQ(unknown.error, E::NoConnection);
  EXPECT_EQ(unknown.errorDescription, "A server with the specified hostname could not be found.");

  Fake::hang = true;
  // The fake now blocks for up to 5 s, but the client must give up at its 0.3 s timeout.
  HttpResponse stuck = client.get("http://stuck.invalid/x");
  EXPECT_EQ(stuck.error, E::TimedOut);
  EXPECT_EQ(stuck.errorDescription, "The request timed out.");
  {
    std::unique_lock lock(Fake::mutex);
    EXPECT_EQ(Fake::asked, 2);
    EXPECT_EQ(Fake::answered, 1) << "the exchange gave up while the lookup still hung";
    // Releasing the fake and waiting for its second answer lets the abandoned lookup finish before
    // the resolver is reset.
    Fake::released = true;
    Fake::changed.notify_all();
    Fake::changed.wait(lock, [] { return Fake::answered == 2; });
  }

  // Numeric addresses are never looked up.
  RawServer server({{ok("Content-Length: 2\r\n", "hi")}});
  // A numeric host is connected to directly, so asked stays at 2.
  HttpResponse direct = client.get(server.url("/x"));
  EXPECT_EQ(direct.body, "hi");
  EXPECT_EQ(Fake::asked, 2);
  // Removes the fake resolver so later tests no longer reach it.
  net::setNameResolverForTesting(nullptr);
}
