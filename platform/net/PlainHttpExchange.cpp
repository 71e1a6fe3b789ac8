/*
 * Sends one HTTP/1.1 request over a new non-blocking TCP socket and reads its answer, with a
 * single `deadline_` bounding every step. `run` resolves and connects through `connectTo` and
 * `connectOne`, writes the request with `sendAll`, then feeds the bytes it reads to an
 * `HttpAnswerParser` in `receive`. Every wait goes through `waitFor`, which polls only for the
 * time still left before `deadline_`, so a slow name lookup leaves less time for connecting and
 * reading. Steps report failure by writing it into the `HttpResponse` and returning -1 or false,
 * and `Socket` closes the descriptor on every early return.
 */
#include "net/PlainHttpExchange.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "net/HttpAnswerParser.h"
#include "net/HttpClient.h"
#include "net/HttpFailure.h"
#include "net/NameLookup.h"

namespace net {

namespace {

// Size of each recv; the buffer is allocated once per receive and reused for every read.
constexpr size_t kReadChunk = 64 * 1024;
constexpr HttpFailure kUnwatchable{HttpResponse::Error::Other, "The network connection could not be watched."};

// Owns a descriptor and closes it on destruction unless `fd` has been set to -1 to hand it over,
// as connectOne does on success.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// "Connection: close" asks the server to end the connection after the answer; receive passes that
// end of stream to the parser through finish.
std::string requestHead(const HttpUrl& url, const std::string* formBody) {
  std::string head;
  head.reserve(256 + url.target.size());
  head += formBody ? "POST " : "GET ";
  head += url.target;
  head += " HTTP/1.1\r\nHost: ";
  head += url.hostHeader;
  head += "\r\nUser-Agent: ";
  head += HttpClient::kUserAgent;
  head += "\r\nAccept: */*\r\nConnection: close\r\n";
  if (formBody) {
    head += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ";
    head += std::to_string(formBody->size());
    head += "\r\n";
  }
  head += "\r\n";
  return head;
}

}  // namespace

PlainHttpExchange::PlainHttpExchange(Clock::time_point deadline, size_t maxBodyBytes, size_t spareBytes)
    : deadline_(deadline), maxBody_(maxBodyBytes), spare_(spareBytes) {}

// When connectTo returns -1, `out` already holds the lookup, time-out or connect failure.
HttpResponse PlainHttpExchange::run(const HttpUrl& url, const std::string* formBody, std::string& location) {
  HttpResponse out;
  Socket socket{connectTo(url, out)};
  if (socket.fd < 0) return out;
  // Small requests go out in one segment: head and form together.
  std::string request = requestHead(url, formBody);
  if (formBody) request += *formBody;
  if (!sendAll(socket.fd, request, out)) return out;
  receive(socket.fd, out, location);
  return out;
}

PlainHttpExchange::Wait PlainHttpExchange::waitFor(int fd, short events) const {
  for (;;) {
    // Rounding up keeps a remainder such as 0.3 ms as 1 ms, so poll still waits instead of
    // reporting a time-out while time remains.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) return Wait::TimedOut;
    pollfd entry{fd, events, 0};
    // Clamping to 1<<30 ms keeps a distant deadline within poll's int; the loop polls again after
    // such a wait ends.
    int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    if (ready > 0) return Wait::Ready;   // errors and hang-ups show in the next call on fd
    if (ready == 0) return Wait::TimedOut;
    // An interrupted poll is retried with the time left recomputed.
    if (errno != EINTR) return Wait::Failed;
  }
}

int PlainHttpExchange::connectTo(const HttpUrl& url, HttpResponse& out) const {
  AddressList addresses;
  switch (lookUpHost(url.host, url.port, deadline_, addresses)) {
    case LookupResult::TimedOut:
      failures::kTimedOut.setIn(out);
      return -1;
    case LookupResult::NotFound:
      failures::kHostNotFound.setIn(out);
      return -1;
    case LookupResult::Found:
      break;
  }
  // Addresses are tried in lookup order and any failed connect moves to the next one. A time-out
  // ends the search, because every address shares the deadline that has just passed.
  for (addrinfo* a = addresses.get(); a; a = a->ai_next) {
    Wait wait = Wait::Failed;
    // `wait` stays Failed when connectOne fails before it polls.
    int fd = connectOne(a->ai_addr, a->ai_addrlen, a->ai_family, wait);
    if (fd >= 0) return fd;
    if (wait == Wait::TimedOut) {
      failures::kTimedOut.setIn(out);
      return -1;
    }
  }
  failures::kCannotConnect.setIn(out);
  return -1;
}

int PlainHttpExchange::connectOne(const void* address, unsigned length, int family, Wait& wait) const {
  // Non-blocking, so the connect can be bounded by waitFor rather than by the system's own
  // time-out.
  Socket socket{::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
  if (socket.fd < 0) return -1;
  int one = 1;
  setsockopt(socket.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);   // the request is one small write
  int result = ::connect(socket.fd, static_cast<const sockaddr*>(address), length);
  while (result != 0 && errno == EINTR) result = ::connect(socket.fd, static_cast<const sockaddr*>(address), length);
  // EINPROGRESS or EALREADY means the connect is still pending; any other error returns -1 so the
  // next address is tried.
  if (result != 0 && errno != EINPROGRESS && errno != EALREADY) return -1;
  if (result != 0) {
    wait = waitFor(socket.fd, POLLOUT);
    if (wait != Wait::Ready) return -1;
    int error = 0;
    socklen_t size = sizeof error;
    // Once the socket is writable, SO_ERROR tells whether the pending connect succeeded.
    if (getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return -1;
  }
  wait = Wait::Ready;
  int fd = socket.fd;
  // Clearing the guard's fd hands ownership to the caller, so the descriptor is not closed here.
  socket.fd = -1;
  return fd;
}

// Partial sends drop what was written and loop. A full send buffer waits for writability. A send
// returning 0, a failed wait or any other error is reported as a lost connection.
bool PlainHttpExchange::sendAll(int fd, std::string_view bytes, HttpResponse& out) const {
  while (!bytes.empty()) {
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);   // no SIGPIPE on a closed peer
    if (sent > 0) {
      bytes.remove_prefix(static_cast<size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      Wait wait = waitFor(fd, POLLOUT);
      if (wait == Wait::Ready) continue;
      if (wait == Wait::TimedOut) {
        failures::kTimedOut.setIn(out);
        return false;
      }
    }
    failures::kConnectionLost.setIn(out);
    return false;
  }
  return true;
}

void PlainHttpExchange::receive(int fd, HttpResponse& out, std::string& location) const {
  HttpAnswerParser parser(maxBody_, spare_);
  auto buffer = std::make_unique_for_overwrite<char[]>(kReadChunk);   // not zero-filled on every exchange
  // Reads until the parser leaves Head and Body, whether it finished or failed.
  while (parser.state() == HttpAnswerParser::State::Head || parser.state() == HttpAnswerParser::State::Body) {
    ssize_t got = ::recv(fd, buffer.get(), kReadChunk, 0);
    if (got > 0) {
      parser.feed(std::string_view(buffer.get(), static_cast<size_t>(got)));
    } else if (got == 0) {
      parser.finish();
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      Wait wait = waitFor(fd, POLLIN);
      if (wait == Wait::TimedOut) return failures::kTimedOut.setIn(out);
      if (wait == Wait::Failed) return kUnwatchable.setIn(out);
    } else if (parser.gotAnything()) {   // reset mid-answer: never taken for the end of a body
      return failures::kCutOff.setIn(out);
    } else {
      // An error before any byte arrived is handed to finish, which decides the outcome for an
      // empty answer.
      parser.finish();
    }
  }
  // A failed parse reports only its error; otherwise the status, Content-Type, Location and body
  // are taken from the parser.
  if (parser.state() == HttpAnswerParser::State::Failed) {
    out.error = parser.error();
    out.errorDescription = parser.errorDescription();
    return;
  }
  out.status = parser.status();
  out.contentTypeHeader = parser.contentType();
  location = parser.location();
  out.body = parser.takeBody();
}

}  // namespace net
