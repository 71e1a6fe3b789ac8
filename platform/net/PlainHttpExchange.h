#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "net/HttpResponse.h"
#include "net/HttpUrl.h"

namespace net {

// One HTTP/1.1 exchange over a TCP connection of its own (closed after the answer), bounded by
// a deadline for everything from the host's name lookup to the last body byte.
class PlainHttpExchange {
public:
  using Clock = std::chrono::steady_clock;

  PlainHttpExchange(Clock::time_point deadline, size_t maxBodyBytes, size_t spareBytes);

  // GET, or a form POST when `formBody` is given. The answer's Location header, if any, is left
  // in `location` for the caller to follow. Sets the Content-Type header as received but not
  // the MIME type.
  HttpResponse run(const HttpUrl& url, const std::string* formBody, std::string& location);

private:
  enum class Wait { Ready, TimedOut, Failed };

  Wait waitFor(int fd, short events) const;
  int connectTo(const HttpUrl& url, HttpResponse& out) const;
  int connectOne(const void* address, unsigned length, int family, Wait& wait) const;
  bool sendAll(int fd, std::string_view bytes, HttpResponse& out) const;
  void receive(int fd, HttpResponse& out, std::string& location) const;

  Clock::time_point deadline_;
  size_t maxBody_;
  size_t spare_;
};

}  // namespace net
