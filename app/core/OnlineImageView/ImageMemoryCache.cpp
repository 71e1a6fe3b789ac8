/*
 * Keeps decoded pictures by key under a byte budget, evicting the least recently used first. Each
 * key in slots_ holds its picture, its byte size and its node in order_, a list whose front is the
 * most recently used key. get moves a hit to the front, put inserts at the front, and evictLocked
 * drops keys from the back until used_ fits budget_. Every public method takes mutex_; the helpers
 * ending in Locked expect it already held.
 */
#include "core/OnlineImageView/ImageMemoryCache.h"

ImageMemoryCache::ImageMemoryCache(size_t budgetBytes) : budget_(budgetBytes) {}

size_t ImageMemoryCache::decodedBytes(const gfx::Image& image) {
  const size_t rows = static_cast<size_t>(image.pixelHeight() > 0 ? image.pixelHeight() : 0);
  // A non-positive stride falls back to four bytes a pixel: a 100×50 picture with stride 0 counts
  // 50 × 400 = 20000 bytes.
  const size_t stride = static_cast<size_t>(image.stride() > 0 ? image.stride() : image.pixelWidth() * 4);
  return rows * stride;
}

gfx::ImagePtr ImageMemoryCache::get(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = slots_.find(key);
  if (it == slots_.end()) return nullptr;
  // splice relinks the node in place, so the iterator kept in the Slot stays valid.
  order_.splice(order_.begin(), order_, it->second.order);
  return it->second.image;
}

void ImageMemoryCache::put(const std::string& key, gfx::ImagePtr image) {
  if (!image) return;
  // Measured before taking the lock, since it reads only the picture.
  const size_t bytes = decodedBytes(*image);
  std::lock_guard lock(mutex_);
  // The old entry goes first, so a too-large replacement leaves the key with no picture at all.
  if (auto it = slots_.find(key); it != slots_.end()) removeLocked(it);
  if (bytes > budget_) return;
  order_.push_front(key);
  slots_.emplace(key, Slot{std::move(image), bytes, order_.begin()});
  used_ += bytes;
  evictLocked();
}

void ImageMemoryCache::clear() {
  std::lock_guard lock(mutex_);
  slots_.clear();
  order_.clear();
  used_ = 0;
}

void ImageMemoryCache::setBudgetBytes(size_t bytes) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  evictLocked();
}

size_t ImageMemoryCache::budgetBytes() const {
  std::lock_guard lock(mutex_);
  return budget_;
}

size_t ImageMemoryCache::usedBytes() const {
  std::lock_guard lock(mutex_);
  return used_;
}

size_t ImageMemoryCache::count() const {
  std::lock_guard lock(mutex_);
  return slots_.size();
}

void ImageMemoryCache::removeLocked(std::unordered_map<std::string, Slot>::iterator it) {
  used_ -= it->second.bytes;
  order_.erase(it->second.order);
  slots_.erase(it);
}

// Each key in order_ has a slot, so find on the back key always succeeds.
void ImageMemoryCache::evictLocked() {
  while (used_ > budget_ && !order_.empty()) removeLocked(slots_.find(order_.back()));
}
