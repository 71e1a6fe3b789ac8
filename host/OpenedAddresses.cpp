/*
 * Keeps the addresses passed to the openURL handler in one process-wide list guarded by one mutex.
 * installOpenURLHandler empties the list before installing, and openedAddresses returns a copy
 * taken under the lock.
 */
#include "OpenedAddresses.h"

#include <mutex>

#include "base/Log.h"
#include "kit/Toast.h"
#include "ui/Application.h"

namespace host {
namespace {

std::mutex gMutex;
std::vector<std::string>& list() {
  static std::vector<std::string> addresses;
  return addresses;
}

void recordOpenedAddress(const std::string& address) {
  std::lock_guard lock(gMutex);
  list().push_back(address);
}

void clearOpenedAddresses() {
  std::lock_guard lock(gMutex);
  list().clear();
}

}  // namespace

void installOpenURLHandler(bool notice) {
  clearOpenedAddresses();
  ui::Application::shared().setOpenURLHandler([notice](const std::string& url) {
    base::log("openURL: {}", url);
    recordOpenedAddress(url);
    if (notice) kit::Toast::show("openURL: " + url);
    // Every address counts as handled.
    return true;
  });
}

std::vector<std::string> openedAddresses() {
  std::lock_guard lock(gMutex);
  return list();
}

}  // namespace host
