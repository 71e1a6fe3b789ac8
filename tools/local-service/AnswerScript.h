#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "ScriptedAnswer.h"

namespace localservice {

// Scripted answers per folded path: a queue used up one per request, then an optional fixed one.
class AnswerScript {
public:
  void enqueue(const std::string& key, ScriptedAnswer answer);
  void setFixed(const std::string& key, ScriptedAnswer answer);
  void clear(const std::string& key);
  void clearAll();
  std::optional<ScriptedAnswer> take(const std::string& key);

private:
  struct Entry {
    std::deque<ScriptedAnswer> queued;
    std::optional<ScriptedAnswer> fixed;
  };
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace localservice
