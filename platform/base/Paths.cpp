/*
 * Resolves the application home lazily, from setHome or else the environment, and builds its
 * standard folders from it. Each public getter creates its folder and returns the path even when
 * creation failed, after logging why.
 */
#include "base/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "base/Log.h"

namespace base::paths {

namespace {
struct State {
  std::mutex mutex;
  std::string home;
};
State& state() {
  static State* s = new State;
  return *s;
}

std::string defaultHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/taluno";
  const char* h = std::getenv("HOME");
  return std::string(h && *h ? h : "/tmp") + "/.local/share/taluno";
}

std::string ensure(std::string dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) log("paths: cannot create {}: {}", dir, ec.message());
  return dir;
}

std::string homeDir() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Without setHome, or after setHome(""), the default is computed here and kept.
  if (s.home.empty()) s.home = defaultHome();
  return s.home;
}
}  // namespace

void setHome(const std::string& dir) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.home = dir;
  while (s.home.size() > 1 && s.home.back() == '/') s.home.pop_back();
}

std::string home() { return ensure(homeDir()); }
std::string caches() { return ensure(homeDir() + "/Library/Caches"); }
std::string documents() { return ensure(homeDir() + "/Documents"); }
std::string preferences() { return ensure(homeDir() + "/Library/Preferences"); }
std::string temporary() { return ensure(homeDir() + "/tmp"); }

}  // namespace base::paths
