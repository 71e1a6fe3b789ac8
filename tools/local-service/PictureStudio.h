#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace localservice {

enum class PictureKind { News, Advert, Avatar };

struct PictureRef {
  PictureKind kind = PictureKind::News;
  int id = 0;
};

// Draws the demo pictures (gradient, discs and the id in digits) and encodes them as JPEG.
// The same picture always gives the same bytes. Encoded pictures are kept in a bounded
// least-recently-used cache. Thread-safe.
class PictureStudio {
public:
  static constexpr size_t kCacheEntries = 256;
  static constexpr int kMaxId = 999999;

  std::shared_ptr<const std::string> jpeg(PictureRef ref);

  // "/pictures/news/12.jpg" -> {News, 12}; anything else -> nothing.
  static std::optional<PictureRef> parsePath(std::string_view path);
  static std::string path(PictureRef ref);
  static void pixelSize(PictureKind kind, int& width, int& height);

private:
  static std::string draw(PictureRef ref);

  std::mutex mutex_;
  std::list<int64_t> recency_;  // most recent first
  std::map<int64_t, std::pair<std::list<int64_t>::iterator, std::shared_ptr<const std::string>>> cache_;
};

}  // namespace localservice
