/*
 * Keeps observers as a weak owner, the owner's raw address, a name and a shared callback. Posting
 * copies the matching callbacks under the mutex and calls them unlocked, so a callback may add,
 * remove or post. Observers whose owner has died are pruned on every add, remove and post.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

namespace base {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter* center = new NotificationCenter;
  return *center;
}

void NotificationCenter::addObserver(const std::shared_ptr<void>& owner, std::string name,
                                     std::function<void(const Notification&)> fn) {
  if (!owner || !fn) return;
  std::lock_guard lock(mutex_);
  std::erase_if(observers_, [](const Observer& o) { return o.owner.expired(); });
  // Each registration gets its own callback pointer, so registering twice means two calls, and
  // post can tell registrations apart by pointer.
  observers_.push_back({owner, owner.get(), std::move(name),
                        std::make_shared<const std::function<void(const Notification&)>>(std::move(fn))});
}

void NotificationCenter::removeObserver(const void* owner) {
  std::lock_guard lock(mutex_);
  // Matched by address only, so this works even after the owner is gone.
  std::erase_if(observers_, [&](const Observer& o) { return o.ownerKey == owner || o.owner.expired(); });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  std::lock_guard lock(mutex_);
  std::erase_if(observers_, [&](const Observer& o) {
    return (o.ownerKey == owner && o.name == name) || o.owner.expired();
  });
}

void NotificationCenter::post(const std::string& name, Value userInfo) {
  struct Call {
    std::weak_ptr<void> owner;
    std::shared_ptr<const std::function<void(const Notification&)>> fn;
  };
  std::vector<Call> calls;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [](const Observer& o) { return o.owner.expired(); });
    for (const Observer& o : observers_) {
      if (o.name == name) calls.push_back({o.owner, o.fn});
    }
  }
  Notification note{name, std::move(userInfo)};
  for (const Call& c : calls) {
    // Keep the owner alive during the call; skip it if an earlier observer ended it
    // or removed it.
    std::shared_ptr<void> owner = c.owner.lock();
    if (!owner) continue;
    bool stillObserving;
    {
      std::lock_guard lock(mutex_);
      // Rechecked against the live list: a registration removed by an earlier callback in this
      // post is skipped, while one added during it was never in calls.
      stillObserving = std::any_of(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.fn == c.fn; });
    }
    if (stillObserving) (*c.fn)(note);
  }
}

size_t NotificationCenter::observerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(),
                                           [](const Observer& o) { return !o.owner.expired(); }));
}

}  // namespace base
