#pragma once
// One form POST and the acceptance rules of the service's answers, without any UI: the answer
// must be HTTP 2xx, declared as "text/html" (the media type is compared, so
// "text/html; charset=utf-8" is accepted; the JSON types are not) and JSON. An empty body is an
// accepted answer without a JSON object (`response` stays null), which the envelope check then
// refuses. Runs on any thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"

struct TNPostExchange {
  using Form = std::vector<std::pair<std::string, std::string>>;

  bool ok = false;
  std::string errorDescription;  // readable reason when !ok
  base::Value response;          // the decoded answer when ok (any JSON value, or null for an empty body)
  std::string text;              // the body as received, when ok (the log line may take it over)
  std::string logLine;           // the answer's log line, when the caller asked for one (TNResponseLog)
  std::shared_ptr<void> prepared;  // what the caller made of an accepted answer on the worker, if asked

  // Uses a fresh HTTP client with the given time-out (seconds).
  static TNPostExchange perform(const std::string& url, const Form& form, double timeoutSeconds);
};
