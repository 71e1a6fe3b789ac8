#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "gfx/Image.h"

// The cache's memory layer: decoded pictures by key, bounded by a budget of decoded bytes with
// least-recently-used eviction. A picture larger than the whole budget is not kept. Thread-safe.
class ImageMemoryCache {
public:
  static constexpr size_t kDefaultBudgetBytes = size_t{64} * 1024 * 1024;

  explicit ImageMemoryCache(size_t budgetBytes = kDefaultBudgetBytes);

  gfx::ImagePtr get(const std::string& key);     // a hit becomes the most recently used
  void put(const std::string& key, gfx::ImagePtr image);   // replaces the key's picture
  void clear();

  void setBudgetBytes(size_t bytes);   // evicts at once down to the new budget
  size_t budgetBytes() const;
  size_t usedBytes() const;
  size_t count() const;

  static size_t decodedBytes(const gfx::Image& image);

private:
  struct Slot {
    gfx::ImagePtr image;
    size_t bytes = 0;
    std::list<std::string>::iterator order;
  };

  void removeLocked(std::unordered_map<std::string, Slot>::iterator it);
  void evictLocked();

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Slot> slots_;
  std::list<std::string> order_;   // front = most recently used
  size_t budget_;
  size_t used_ = 0;
};
