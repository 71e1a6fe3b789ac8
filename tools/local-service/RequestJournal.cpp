/*
 * Records requests under one mutex. add bumps the per-path, total and picture counters before
 * storing the request, then drops the oldest stored request past kMaxKept. So all, to and lastTo
 * see only the retained requests, while count, total and pictures cover everything since the last
 * clear.
 */
#include "RequestJournal.h"

namespace localservice {

void RequestJournal::add(ReceivedRequest request) {
  std::lock_guard lock(mutex_);
  ++counts_[request.path];
  ++total_;
  // rfind at position 0 is a prefix test: "/pictures/news/1.jpg" counts, "/app/pictures/" does
  // not.
  if (request.path.rfind("/pictures/", 0) == 0) ++pictures_;
  kept_.push_back(std::move(request));
  if (kept_.size() > kMaxKept) kept_.pop_front();
}

std::vector<ReceivedRequest> RequestJournal::all() const {
  std::lock_guard lock(mutex_);
  return {kept_.begin(), kept_.end()};
}

std::vector<ReceivedRequest> RequestJournal::to(const std::string& key) const {
  std::lock_guard lock(mutex_);
  std::vector<ReceivedRequest> out;
  for (const auto& r : kept_) {
    if (r.path == key) out.push_back(r);
  }
  return out;
}

std::optional<ReceivedRequest> RequestJournal::lastTo(const std::string& key) const {
  std::lock_guard lock(mutex_);
  // Scans from the newest backwards, so the first match is the latest one kept.
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (it->path == key) return *it;
  }
  return std::nullopt;
}

size_t RequestJournal::count(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(key);
  return it == counts_.end() ? 0 : it->second;
}

size_t RequestJournal::total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

size_t RequestJournal::pictures() const {
  std::lock_guard lock(mutex_);
  return pictures_;
}

void RequestJournal::clear() {
  std::lock_guard lock(mutex_);
  kept_.clear();
  counts_.clear();
  total_ = 0;
  pictures_ = 0;
}

}  // namespace localservice
