/*
 * Holds settings as one in-memory dictionary with a dirty flag; setters change it and mark it
 * dirty, and synchronize writes the whole dictionary only when dirty. The shared instance is made
 * on first use under gStandardMutex, and that first call also registers an exit hook that writes
 * it. A failed write leaves the flag set, so the next synchronize tries again.
 */
#include "base/UserDefaults.h"

#include <cstdlib>
#include <memory>

#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"

namespace base {

namespace {
std::mutex gStandardMutex;
std::unique_ptr<UserDefaults> gStandard;

void synchronizeAtExit() { UserDefaults::synchronizeStandard(); }
}  // namespace

UserDefaults& UserDefaults::standard() {
  // The static initializer runs once, even across threads, so the exit hook is registered only on
  // the first call.
  static bool hookInstalled = (std::atexit(synchronizeAtExit), true);
  (void)hookInstalled;
  std::lock_guard lock(gStandardMutex);
  if (!gStandard) gStandard = std::make_unique<UserDefaults>(paths::preferences() + "/taluno.plist");
  return *gStandard;
}

void UserDefaults::resetStandardForTesting() {
  std::lock_guard lock(gStandardMutex);
  gStandard.reset();
}

bool UserDefaults::synchronizeStandard() {
  std::lock_guard lock(gStandardMutex);
  return gStandard ? gStandard->synchronize() : true;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {
  // Temporaries left by interrupted earlier saves are removed before the file is read.
  removeStaleTemporaries(path_);
  std::optional<Value> stored = readPropertyListFile(path_);
  if (stored && stored->isDict()) {
    values_ = stored->asDict();
  } else if (stored) {
    log("UserDefaults: {} holds no dictionary; starting empty", path_);
  }
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Value* v = values_.find(key);
  if (!v || !v->isString()) return std::nullopt;
  return v->asString();
}

void UserDefaults::setString(const std::string& key, const std::string& value) { setObject(key, Value(value)); }

bool UserDefaults::boolForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Value* v = values_.find(key);
  // A missing key gives false; a present one follows Value::asBool, so "YES" or 1 read as true.
  return v ? v->asBool(false) : false;
}

void UserDefaults::setBool(const std::string& key, bool value) { setObject(key, Value(value)); }

std::optional<Value> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Value* v = values_.find(key);
  if (!v) return std::nullopt;
  return *v;
}

void UserDefaults::setObject(const std::string& key, Value v) {
  // A null value has no property-list form, so it removes the key.
  if (v.isNull()) {
    removeObjectForKey(key);
    return;
  }
  std::lock_guard lock(mutex_);
  values_.set(key, std::move(v));
  dirty_ = true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (values_.erase(key)) dirty_ = true;
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  if (!dirty_) return true;
  // On failure dirty_ stays set and the changes stay in memory for the next attempt.
  if (!writePropertyListFile(Value(values_), path_, 0600)) return false;
  dirty_ = false;
  return true;
}

}  // namespace base
