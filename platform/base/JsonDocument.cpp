#include "base/JsonDocument.h"

#include <mutex>
#include <vector>

#include "base/JsonInternal.h"

namespace base {

// Released documents wait here with their buffers for the next parse. A few suffice: answers
// are usually let go of before the next one of their kind arrives. Big ones are not kept.
struct JsonDocument::Pool {
  static constexpr size_t kKept = 4;
  static constexpr size_t kBiggestKept = 4 * 1024 * 1024;

  std::mutex mutex;
  std::vector<std::unique_ptr<JsonDocument>> free;

  static Pool& shared() {
    static Pool* pool = new Pool;   // never destroyed: documents may be released during exit
    return *pool;
  }

  std::unique_ptr<JsonDocument> take() {
    {
      std::lock_guard lock(mutex);
      if (!free.empty()) {
        std::unique_ptr<JsonDocument> doc = std::move(free.back());
        free.pop_back();
        return doc;
      }
    }
    return std::unique_ptr<JsonDocument>(new JsonDocument);
  }

  void give(JsonDocument* doc) {
    std::unique_ptr<JsonDocument> owned(doc);
    if (doc->doc_.capacity() > kBiggestKept) return;
    std::lock_guard lock(mutex);
    if (free.size() < kKept) free.push_back(std::move(owned));
  }
};

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string_view text, size_t capacity, std::string* error) {
  Pool& pool = Pool::shared();
  std::unique_ptr<JsonDocument> doc = pool.take();
  simdjson::padded_string copy;
  simdjson::error_code code = parseIntoDocument(doc->doc_, paddedInput(text, capacity, copy), &doc->root_);
  if (code != simdjson::SUCCESS) {
    if (error) *error = jsonErrorText(code);
    pool.give(doc.release());
    return nullptr;
  }
  return std::shared_ptr<const JsonDocument>(doc.release(),
                                             [](const JsonDocument* d) { Pool::shared().give(const_cast<JsonDocument*>(d)); });
}

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string_view text, std::string* error) {
  return parse(text, text.size(), error);
}

// A std::string's spare capacity is allocated memory, so the parser may read into it.
std::shared_ptr<const JsonDocument> JsonDocument::parse(const std::string& text, std::string* error) {
  return parse(text, text.capacity(), error);
}

}  // namespace base
