#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/RunLoop.h"
#include "net/HttpErrors.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace net {

// One exchange on a libcurl easy handle: its options, the answer's body as it arrives (within
// the cap, after decoding) and the response it ends in. Created by the caller of the engine and
// then used only on the engine's thread. Until it completes it keeps the main run loop from
// counting as idle.
class Transfer {
public:
  using Completion = std::function<void(HttpResponse)>;
  static constexpr size_t kMaxHeaderBytes = 64 * 1024;   // per answer
  static constexpr long kMaxRedirects = 5;

  Transfer(uint64_t id, HttpRequest request, Completion done);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  uint64_t id() const { return id_; }
  // Sets the easy handle up. A failure (a refused address, no handle) is left in `out`.
  bool prepare(HttpResponse& out);
  CURL* handle() const { return easy_; }
  // The response of a transfer libcurl finished with `code`.
  HttpResponse finish(CURLcode code);
  // Calls the completion (once; later calls do nothing) and ends the loop activity.
  void complete(HttpResponse response);

private:
  static size_t onBody(char* data, size_t size, size_t count, void* user);
  static size_t onHeader(char* data, size_t size, size_t count, void* user);
  size_t takeBody(const char* data, size_t bytes);
  size_t takeHeader(std::string_view line);

  uint64_t id_;
  HttpRequest request_;
  Completion done_;
  base::RunLoop::Activity activity_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string body_;
  bool tooLarge_ = false;
  bool headTooLarge_ = false;
  bool encoded_ = false;        // the current answer declares a Content-Encoding
  bool headEnded_ = false;      // the blank line after the current answer's headers arrived
  size_t headerBytes_ = 0;      // of the current answer
  detail::AnswerSeen seen_;
};

}  // namespace net
