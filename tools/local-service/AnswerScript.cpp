/*
 * Holds scripted answers per key behind one mutex. enqueue and setFixed fill an entry, take hands
 * out queued answers first and then the fixed one, and clear or clearAll drop whole entries.
 */
#include "AnswerScript.h"

namespace localservice {

void AnswerScript::enqueue(const std::string& key, ScriptedAnswer answer) {
  std::lock_guard lock(mutex_);
  entries_[key].queued.push_back(std::move(answer));
}

void AnswerScript::setFixed(const std::string& key, ScriptedAnswer answer) {
  std::lock_guard lock(mutex_);
  entries_[key].fixed = std::move(answer);
}

void AnswerScript::clear(const std::string& key) {
  std::lock_guard lock(mutex_);
  entries_.erase(key);
}

void AnswerScript::clearAll() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::optional<ScriptedAnswer> AnswerScript::take(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  // Queued answers are used up one per call, but the fixed one is copied out and stays, so it
  // answers every later request.
  if (!it->second.queued.empty()) {
    ScriptedAnswer answer = std::move(it->second.queued.front());
    it->second.queued.pop_front();
    return answer;
  }
  return it->second.fixed;
}

}  // namespace localservice
