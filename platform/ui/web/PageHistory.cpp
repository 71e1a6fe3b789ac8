/*
 * push drops the oldest entry once 100 are held; pop removes and returns the newest, or nothing
 * when empty.
 */
#include "ui/web/PageHistory.h"

namespace ui::web {

void PageHistory::push(HistoryEntry entry) {
  if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

std::optional<HistoryEntry> PageHistory::pop() {
  if (entries_.empty()) return std::nullopt;
  HistoryEntry last = std::move(entries_.back());
  entries_.pop_back();
  return last;
}

}  // namespace ui::web
