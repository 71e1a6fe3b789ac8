#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace localservice {

// An answer a test puts in place of the service's own for one path.
struct ScriptedAnswer {
  int status = 200;
  std::string contentType = "text/html";   // empty: an empty Content-Type header (none at all for an empty body)
  std::string body;
  int delayMs = 0;                         // real time before the answer starts
  bool held = false;                       // waits (after the delay) until LocalService::releaseHeld()
  // Send only this many bytes of the body while declaring the full length, then close.
  std::optional<size_t> cutOffAfter;

  static ScriptedAnswer json(std::string body, int status = 200) {
    ScriptedAnswer a;
    a.status = status;
    a.body = std::move(body);
    return a;
  }
};

}  // namespace localservice
