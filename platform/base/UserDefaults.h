#pragma once
// Persistent settings: an XML property list at paths::preferences()/taluno.plist,
// read at first use, written atomically with mode 0600 by synchronize() and at
// orderly exit (an atexit hook, or the host calling synchronizeStandard()).
#include <mutex>
#include <optional>
#include <string>

#include "base/Value.h"

namespace base {

class UserDefaults {
public:
  static UserDefaults& standard();
  static void resetStandardForTesting();   // forgets the instance without writing it
  static bool synchronizeStandard();       // writes the standard instance if it exists and changed

  explicit UserDefaults(std::string path);   // reads `path` if present

  std::optional<std::string> stringForKey(const std::string& key) const;   // strings only
  void setString(const std::string& key, const std::string& value);
  bool boolForKey(const std::string& key) const;   // bools, numbers, "YES"/"1" texts; else false
  void setBool(const std::string& key, bool value);
  std::optional<Value> objectForKey(const std::string& key) const;
  void setObject(const std::string& key, Value v);   // a null value removes the key
  void removeObjectForKey(const std::string& key);

  bool synchronize();   // true when the file is current
  const std::string& path() const { return path_; }

private:
  const std::string path_;
  mutable std::mutex mutex_;
  Value::Dict values_;
  bool dirty_ = false;
};

}  // namespace base
