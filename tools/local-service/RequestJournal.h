#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ReceivedRequest.h"

namespace localservice {

// Every request received, keyed by folded path. Thread-safe. Keeps the newest kMaxKept requests
// (a long-running service must not grow without end); counts are never dropped.
class RequestJournal {
public:
  static constexpr size_t kMaxKept = 20000;

  void add(ReceivedRequest request);
  std::vector<ReceivedRequest> all() const;
  std::vector<ReceivedRequest> to(const std::string& key) const;
  std::optional<ReceivedRequest> lastTo(const std::string& key) const;
  size_t count(const std::string& key) const;
  size_t total() const;
  size_t pictures() const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::deque<ReceivedRequest> kept_;
  std::map<std::string, size_t> counts_;
  size_t total_ = 0;
  size_t pictures_ = 0;
};

}  // namespace localservice
