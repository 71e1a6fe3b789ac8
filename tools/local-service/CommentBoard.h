#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace localservice {

struct Comment {
  std::string username;
  std::string content;
  std::string time;
  int avatarId = 0;
};

// Comments per article: a few seeded ones, then whatever readers post. Thread-safe.
class CommentBoard {
public:
  static constexpr size_t kMaxCommentChars = 500;

  std::vector<Comment> newestFirst(int newsId);
  void add(int newsId, Comment comment);

private:
  std::vector<Comment>& threadLocked(int newsId);

  std::mutex mutex_;
  std::map<int, std::vector<Comment>> threads_;  // oldest first
};

}  // namespace localservice
