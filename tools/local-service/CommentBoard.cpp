/*
 * Keeps each article's comments in a map guarded by one mutex. threadLocked creates and seeds a
 * thread on first use, so both reading and adding see the seeded comments first.
 */
#include "CommentBoard.h"

#include "ChineseText.h"

namespace localservice {

std::vector<Comment>& CommentBoard::threadLocked(int newsId) {
  auto [it, inserted] = threads_.try_emplace(newsId);
  if (inserted) {
    uint64_t seed = text::mix(static_cast<uint64_t>(newsId) * 104729u);
    // Zero to five seeded comments, 53 minutes apart from 2014-06-18 10:00, with avatar ids 100 to
    // 149.
    int seeded = static_cast<int>(seed % 6);
    for (int i = 0; i < seeded; ++i) {
      uint64_t s = text::mix(seed + static_cast<uint64_t>(i));
      it->second.push_back({text::personName(s), text::commentText(s >> 7),
                            text::timeText(168 * 1440 + 10 * 60 + i * 53), static_cast<int>(100 + s % 50)});
    }
  }
  return it->second;
}

std::vector<Comment> CommentBoard::newestFirst(int newsId) {
  std::lock_guard lock(mutex_);
  const auto& thread = threadLocked(newsId);
  return {thread.rbegin(), thread.rend()};
}

void CommentBoard::add(int newsId, Comment comment) {
  std::lock_guard lock(mutex_);
  threadLocked(newsId).push_back(std::move(comment));
}

}  // namespace localservice
