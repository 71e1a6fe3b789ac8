#pragma once
// Named notifications delivered synchronously to observers. An observer is
// tied to an owner object and is dropped once that owner has died.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Value.h"

namespace base {

struct Notification {
  std::string name;
  Value userInfo;
};

class NotificationCenter {
public:
  static NotificationCenter& defaultCenter();

  void addObserver(const std::shared_ptr<void>& owner, std::string name,
                   std::function<void(const Notification&)> fn);
  void removeObserver(const void* owner);                           // every name
  void removeObserver(const void* owner, const std::string& name);
  // Calls the observers of `name` registered before the call, in the order
  // they were added. Meant for the main thread.
  void post(const std::string& name, Value userInfo = {});
  size_t observerCount() const;   // live observers

private:
  struct Observer {
    std::weak_ptr<void> owner;
    const void* ownerKey;
    std::string name;
    std::shared_ptr<const std::function<void(const Notification&)>> fn;
  };
  mutable std::mutex mutex_;
  std::vector<Observer> observers_;
};

}  // namespace base
