/*
 * Holds one process-wide key-to-text table behind a mutex; a lookup falls back to the key itself,
 * and each load or set replaces the whole table.
 */
#include <mutex>

#include "base/Log.h"
#include "base/PropertyList.h"

namespace base {

namespace {
struct Table {
  std::mutex mutex;
  std::map<std::string, std::string> strings;
};
Table& table() {
  // Never deleted, so lookups still work during static destruction.
  static Table* t = new Table;
  return *t;
}
}  // namespace

std::string localizedString(const std::string& key) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.strings.find(key);
  return it == t.strings.end() ? key : it->second;
}

void setLocalizedStrings(std::map<std::string, std::string> strings) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.strings = std::move(strings);
}

bool loadLocalizedStrings(const std::string& plistPath) {
  std::optional<Value> plist = readPropertyListFile(plistPath);
  // On failure the current table is left as it was.
  if (!plist || !plist->isDict()) return false;
  std::map<std::string, std::string> strings;
  for (const auto& [key, value] : plist->asDict()) {
    // Values that are not strings are dropped.
    if (value.isString()) strings[key] = value.asString();
  }
  setLocalizedStrings(std::move(strings));
  return true;
}

}  // namespace base
