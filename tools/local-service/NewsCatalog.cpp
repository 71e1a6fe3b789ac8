/*
 * Builds the whole demo feed once in the constructor. Each article's title, time, type, view count
 * and picture flag come from text::mix of its id, so every run gives the same catalogue. The
 * adverts point at fixed article ids. find and paragraphs then answer by id without further state.
 */
#include "NewsCatalog.h"

#include <fmt/format.h>

#include "ChineseText.h"

namespace localservice {

namespace {

constexpr int64_t kNewestMinute = 168 * 1440 + 9 * 60;  // 2014-06-18 09:00
constexpr int kAdvertNewsIds[] = {3, 17, 42, 88, 120};

const char* typeFor(int id, uint64_t hash) {
  static constexpr const char* kKinds[] = {"0", "1", "2"};
  if (id % 97 == 5) return "3";
  if (id % 89 == 7) return "";
  if (id % 83 == 11) return "abc";
  return kKinds[hash % 3];
}

}  // namespace

NewsCatalog::NewsCatalog() {
  articles_.reserve(kCount);
  for (int id = 1; id <= kCount; ++id) {
    uint64_t hash = text::mix(static_cast<uint64_t>(id));
    NewsArticle a;
    a.id = id;
    a.title = text::headline(hash, 1 + static_cast<int>((hash >> 8) % 3));
    // Article 1 is the newest and each later id is 47 minutes older, so id 3 sits 94 minutes
    // before id 1.
    a.time = text::timeText(kNewestMinute - (id - 1) * 47);
    a.type = typeFor(id, hash >> 16);
    a.browsetimes = std::to_string((hash >> 24) % 100000);
    a.style = "1";
    a.hasPicture = id % 150 != 75;
    articles_.push_back(std::move(a));
  }
  for (int i = 0; i < 5; ++i) {
    int newsId = kAdvertNewsIds[i];
    adverts_.push_back({i + 1, fmt::format("精选 · {}", text::headline(text::mix(newsId * 7919ull), 1)), newsId});
  }
}

const NewsArticle* NewsCatalog::find(int id) const {
  // Ids map straight to indices because articles_ holds ids 1..kCount in order; ids outside that
  // range give nullptr.
  if (id < 1 || id > kCount) return nullptr;
  return &articles_[static_cast<size_t>(id - 1)];
}

std::vector<std::string> NewsCatalog::paragraphs(int id) const {
  return text::paragraphs(text::mix(static_cast<uint64_t>(id) * 31337u));
}

}  // namespace localservice
