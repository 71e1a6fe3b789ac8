#pragma once
// The pages left behind by link taps, newest last, each with the scroll offset it was left at.
// goBack takes the newest off; a load that is not a back navigation does not clear it.

#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

namespace ui::web {

struct HistoryEntry {
  std::string url;
  gfx::Point offset;
};

class PageHistory {
public:
  static constexpr size_t kMaxEntries = 100;   // the oldest go first

  void push(HistoryEntry entry);
  std::optional<HistoryEntry> pop();
  const HistoryEntry* last() const { return entries_.empty() ? nullptr : &entries_.back(); }
  bool empty() const { return entries_.empty(); }

private:
  std::vector<HistoryEntry> entries_;
};

}  // namespace ui::web
