/*
 * Measures text by laying it out with layOutText and rounds the result up to whole points. Results
 * go into a per-thread LRU cache of at most 4096 entries, keyed by the font, constraint,
 * line-break mode, line count and text.
 */
#include "gfx/Text.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <unordered_map>

#include "gfx/TextLayout.h"

namespace gfx {

namespace {

constexpr size_t kMeasureCacheEntries = 4096;

// Least-recently-used map of measured sizes, one per thread so measuring never locks.
class MeasureCache {
public:
  // A hit is spliced to the front as most recently used. Splicing keeps the list iterators stored
  // in index_ valid.
  const Size* find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  // Drops the least recently used entry (the list's back) when the cache is full. The key must be
  // absent, which holds because measureText inserts only after a miss.
  void insert(std::string key, Size size) {
    if (index_.size() >= kMeasureCacheEntries) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(std::move(key), size);
    index_.emplace(order_.front().first, order_.begin());
  }

private:
  using Entry = std::pair<std::string, Size>;
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

// The font's key is followed by the raw bytes of the constraint, mode and line count, then a NUL
// and the text, so two requests share a key only when all of these match.
std::string cacheKey(std::string_view text, const Font& font, Size constraint, LineBreak mode, int lines) {
  std::string key = font.key();
  key.reserve(key.size() + text.size() + 48);
  key.append(reinterpret_cast<const char*>(&constraint), sizeof constraint);
  key.append(reinterpret_cast<const char*>(&mode), sizeof mode);
  key.append(reinterpret_cast<const char*>(&lines), sizeof lines);
  key.push_back('\0');
  key.append(text);
  return key;
}

}  // namespace

Size measureText(std::string_view text, const Font& font, Size constraint, LineBreak mode, int numberOfLines) {
  if (text.empty()) return {};
  thread_local MeasureCache cache;
  std::string key = cacheKey(text, font, constraint, mode, numberOfLines);
  if (const Size* hit = cache.find(key)) return *hit;

  TextLayoutRequest request{text, font, constraint.width, constraint.height, numberOfLines, mode, TextAlign::Left};
  const Size exact = layOutText(request).size;
  // Width is rounded up, then capped at a positive constraint. For example, an exact 99.2 in a
  // 99.5-point constraint gives 99.5 rather than 100.
  float width = std::ceil(exact.width);
  if (constraint.width > 0) width = std::min(width, constraint.width);
  Size size{width, std::ceil(exact.height)};
  cache.insert(std::move(key), size);
  return size;
}

float lineHeight(const Font& font) {
  // The height of one line of a letter and a CJK ideograph: both fallback faces shape a line.
  return measureText("Xg\xE6\x96\x87", font, {}, LineBreak::Clip, 1).height;
}

}  // namespace gfx
