/*
 * Reads the property list again on every query and rewrites the whole dictionary on every
 * authorise, with no cached state between calls. A file that is missing, unreadable or not a
 * dictionary reads as empty.
 */
#include "kit/AuthorisedTargets.h"

#include <filesystem>
#include <string>

#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"

namespace kit {

namespace {
std::string key(ShareType type) { return std::to_string(static_cast<int>(type)); }

base::Value::Dict read() {
  std::optional<base::Value> plist = base::readPropertyListFile(AuthorisedTargets::path());
  return plist && plist->isDict() ? plist->asDict() : base::Value::Dict{};
}
}  // namespace

std::string AuthorisedTargets::path() { return base::paths::caches() + "/ShareKit/authorised.plist"; }

bool AuthorisedTargets::isAuthorised(ShareType type) {
  const base::Value::Dict targets = read();
  const base::Value* entry = targets.find(key(type));
  // A target with no entry is not authorised.
  return entry && entry->asBool();
}

bool AuthorisedTargets::authorise(ShareType type) {
  base::Value::Dict targets = read();
  targets.set(key(type), true);
  std::error_code ec;
  // A failure to make the folder is only logged; the write below then decides the result.
  std::filesystem::create_directories(std::filesystem::path(path()).parent_path(), ec);
  if (ec) base::log("ShareKit: cannot make the folder of {}: {}", path(), ec.message());
  return base::writePropertyListFile(base::Value(std::move(targets)), path(), 0600);
}

}  // namespace kit
