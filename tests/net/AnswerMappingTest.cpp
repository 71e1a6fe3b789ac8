/*
 * Drives the HTTP client against a raw server that replays scripted byte streams. The tests check
 * how malformed, cut-off, oversized or stalled answers map to error kinds, and how each way of
 * framing a body is read. They also check the bytes of a form request, how redirects are followed,
 * and how a named host is resolved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "RawServer.h"
#include "base/JsonPadding.h"
#include "net/HttpClient.h"

using net::HttpClient;
using net::HttpResponse;
using E = HttpResponse::Error;

namespace {

// Each header must bring its own CRLF; the extra CRLF here ends the header block before the body.
std::string ok(const std::string& headers, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + headers + "\r\n" + body;
}

}  // namespace

// Every failing answer must leave status 0, an empty body and a non-empty description, whatever
// part of the answer arrived.
TEST(AnswerMapping, MalformedOrCutOffAnswersFailCleanly) {
  struct Case {
    const char* name;
    std::string bytes;
    E error;
    bool holdOpen = false;
  };
  // A single header of over 70 KiB must be rejected as Other, not read in full.
  const std::string hugeHeader = "X-Big: " + std::string(70 * 1024, 'a') + "\r\n";
  const Case cases[] = {
      {"nothing at all", "", E::NoConnection},
      {"not http", "HTP/1.1 200 OK\r\n\r\n", E::Other},
      {"status not a number", "HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n", E::Other},
      {"status too short", "HTTP/1.1 20\r\n\r\n", E::Other},
      {"truncated headers", "HTTP/1.1 200 OK\r\nContent-Le", E::CutOff},
      {"header without colon", ok("Content-Length 2\r\n", "ab"), E::Other},
      {"huge headers", ok(hugeHeader, ""), E::Other},
      {"length larger than body", ok("Content-Length: 100\r\n", "short"), E::CutOff},
      {"negative length", ok("Content-Length: -1\r\n", "x"), E::Other},
      {"length above the cap", ok("Content-Length: 5000\r\n", "x"), E::TooLarge},
      {"body above the cap until close", ok("", std::string(5000, 'x')), E::TooLarge},
      // libcurl ends a body it cannot unchunk as a broken receive: the answer is cut off there.
      {"bad chunk size", ok("Transfer-Encoding: chunked\r\n", "zz\r\nab\r\n0\r\n\r\n"), E::CutOff},
      {"empty chunk size", ok("Transfer-Encoding: chunked\r\n", "\r\nab\r\n0\r\n\r\n"), E::CutOff},
      {"chunk size overflow", ok("Transfer-Encoding: chunked\r\n", "1FFFFFFFFFFFFFFFF\r\nab"), E::CutOff},
      {"chunk past the end", ok("Transfer-Encoding: chunked\r\n", "FFFFFFFF\r\nab"), E::CutOff},
      {"chunk longer than its size", ok("Transfer-Encoding: chunked\r\n", "2\r\nabc\r\n0\r\n\r\n"), E::CutOff},
      {"chunked without last chunk", ok("Transfer-Encoding: chunked\r\n", "2\r\nab\r\n"), E::CutOff},
      {"unknown coding", ok("Transfer-Encoding: gzip, chunked\r\n", "2\r\nab\r\n0\r\n\r\n"), E::Other},
      {"protocol switch", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n", E::NoConnection},
      {"silent server past the deadline", "", E::TimedOut, true},
      {"no body past the deadline", ok("Content-Length: 10\r\n", "abc"), E::TimedOut, true},
      {"chunks stop past the deadline", ok("Transfer-Encoding: chunked\r\n", "2\r\nab\r\n"), E::TimedOut, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the deadline cases set holdOpen, so the server keeps their connection open and they can
    // only end at the client's timeout.
    RawServer server({{c.bytes, c.holdOpen}});
    HttpClient client;
    // The 0.3-second timeout keeps the deadline cases short. The 4096-byte cap lies between the
    // one-byte body and the 5000 bytes, so a declared length or an until-close body above it gives
    // TooLarge.
    client.setTimeout(0.3);
    client.setMaxBodyBytes(4096);
    HttpResponse response = client.postForm(server.url("/app/x.php"), {{"a", "1"}});
    EXPECT_EQ(response.error, c.error) << response.errorDescription;
    EXPECT_FALSE(response.errorDescription.empty());
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
    if (c.error == E::TimedOut) {
      EXPECT_EQ(response.errorDescription, "The request timed out.");
    }
  }
}

// Each case gives one answer and expects the status, the normalized content type and the unframed
// body.
TEST(AnswerMapping, ReadsEveryWayOfFramingABody) {
  struct Case {
    const char* name;
    std::string bytes;
    long status;
    std::string type, body;
  };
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
      // libcurl reads a version-2 status line on a plain connection as an answer without a body.
      {"http/2 status line", "HTTP/2 200\r\n\r\n", 200, "", ""},
      // and unfolds a folded header, and of two lengths trusts the last.
      {"folded header", ok("Content-Type: text/html\r\n  ; charset=utf-8\r\nContent-Length: 2\r\n", "ab"), 200,
       "text/html", "ab"},
      {"conflicting lengths", ok("Content-Length: 1\r\nContent-Length: 2\r\n", "xy"), 200, "", "xy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server({{c.bytes}});
    HttpClient client;
    client.setTimeout(10);
    // The URL's fragment must not reach the request line, while its query must; the 34-byte prefix
    // below is exactly the request line with its CRLF.
    HttpResponse response = client.get(server.url("/pictures/a.jpg?w=1#frag"));
    ASSERT_TRUE(response.transportOk()) << response.errorDescription;
    EXPECT_EQ(response.status, c.status);
    // The content type is lowercased, trimmed and cut at its parameters: "  Text/Plain " gives
    // "text/plain", and the folded "; charset" is dropped.
    EXPECT_EQ(response.contentType, c.type);
    EXPECT_EQ(response.body, c.body);
    // The body keeps at least kJsonPadding spare bytes of capacity past its end.
    EXPECT_GE(response.body.capacity() - response.body.size(), base::kJsonPadding);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].substr(0, 34), "GET /pictures/a.jpg?w=1 HTTP/1.1\r\n");
  }
}

TEST(AnswerMapping, SendsAFormRequestWithItsLengthAndHost) {
  RawServer server({{ok("Content-Length: 0\r\n", "")}});
  HttpClient client;
  // A timeout of 1e300 seconds must still let the request finish rather than expire at once.
  client.setTimeout(1e300);   // must not overflow the deadline into the past
  ASSERT_TRUE(client.postForm(server.url("/app/c.php?x=1"), {{"k", "a b"}}).transportOk());
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string request = server.requests()[0];
  EXPECT_EQ(request.substr(0, 30), "POST /app/c.php?x=1 HTTP/1.1\r\n");
  EXPECT_NE(request.find("\r\nHost: 127.0.0.1:"), std::string::npos);
  EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  // "a b" is encoded as "a%20b", so the body "k=a%20b" is 7 bytes and must match Content-Length 7.
  EXPECT_NE(request.find("\r\nContent-Length: 7\r\n\r\nk=a%20b"), std::string::npos);
}

TEST(AnswerMapping, FollowsRedirectsLikeLibcurl) {
  const std::string moved = "HTTP/1.1 302 Found\r\nLocation: next?b=2\r\nContent-Length: 0\r\n\r\n";
  const std::string kept = "HTTP/1.1 307 Temporary\r\nLocation: /other\r\nContent-Length: 0\r\n\r\n";
  RawServer server({{moved}, {kept}, {ok("Content-Length: 4\r\n", "done")}});
  HttpClient client;
  HttpResponse response = client.postForm(server.url("/app/first.php"), {{"a", "1"}});
  ASSERT_TRUE(response.transportOk()) << response.errorDescription;
  EXPECT_EQ(response.body, "done");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // The relative Location "next?b=2" resolves against /app/first.php to /app/next?b=2, and the 307
  // that follows goes on with that GET.
  EXPECT_EQ(requests[1].substr(0, 23), "GET /app/next?b=2 HTTP/");   // a POST answered by 302 goes on as a GET
  EXPECT_EQ(requests[2].substr(0, 15), "GET /other HTTP");

  RawServer loop({{"HTTP/1.1 301 Moved\r\nLocation: /again\r\n\r\n"}});
  HttpResponse looped = client.get(loop.url("/"));
  EXPECT_EQ(looped.errorDescription, "Too many redirects.");
  // The looped redirect must stop with "Too many redirects." after six requests in all.
  EXPECT_EQ(loop.requests().size(), 6u);

  RawServer elsewhere({{"HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\n\r\n"}});
  // A redirect to a non-HTTP scheme ends with BadUrl instead of being followed.
  EXPECT_EQ(client.get(elsewhere.url("/")).error, E::BadUrl);
}

TEST(AnswerMapping, NamedHostsAreLookedUp) {
  RawServer server({{ok("Content-Length: 2\r\n", "hi")}});
  std::string url = server.url("/x");
  url.replace(url.find("127.0.0.1"), 9, "localhost");
  HttpClient client;
  HttpResponse response = client.get(url);
  // localhost may resolve to ::1 first: the client tries every address in turn.
  ASSERT_TRUE(response.transportOk()) << response.errorDescription;
  EXPECT_EQ(response.body, "hi");
}

