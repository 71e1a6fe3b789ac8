#pragma once
// One form POST and the acceptance rules of the service's answers, without any UI: the answer
// must be HTTP 2xx, declared as "text/html" (the media type is compared, so
// "text/html; charset=utf-8" is accepted; the JSON types are not) and JSON. An empty body is an
// accepted answer without a JSON object (`response` and `document` stay null), which the
// envelope check then refuses. May be started from any thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace base {
class JsonDocument;
}

struct TNPostExchange {
  using Form = std::vector<std::pair<std::string, std::string>>;
  // How the answer is decoded: as a Value, or kept as a document for readers that take what
  // they need from it in place (records).
  enum class Reading { Value, Document };

  bool ok = false;
  std::string errorDescription;  // readable reason when !ok
  base::Value response;          // the decoded answer when ok and read as a Value (any JSON value, or null)
  std::shared_ptr<const base::JsonDocument> document;   // the answer when ok and read as a document
  std::string text;              // the body as received, when ok (the log line may take it over)
  std::string logLine;           // the answer's log line, when the caller asked for one (TNResponseLog)
  std::shared_ptr<void> prepared;  // what the caller made of an accepted answer on the worker, if asked

  using Done = std::function<void(TNPostExchange&& exchange)>;
  // Hands the POST to the network engine with the given time-out (seconds) and returns at once.
  // The answer is judged and decoded on a worker of DispatchQueue::global(), which then calls
  // `done` (exactly once).
  static void start(const std::string& url, const Form& form, double timeoutSeconds, Reading reading, Done done);
};
