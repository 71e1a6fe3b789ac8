/*
 * Saves a file by writing a temporary beside it, syncing it to disk and renaming it over the
 * target, so the target holds either its old or its new contents. Each save first deletes
 * temporaries of the same file whose writing process has ended, found by the pid in their name.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/PropertyList.h"

namespace base {

namespace {
// write may take fewer bytes than asked, so this loops; EINTR retries, and a zero return counts as
// failure so the loop cannot spin.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
bool isTemplateTail(std::string_view s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Whether a name in the file's folder is a temporary of `base` that no running writer owns:
// "<base>.<pid>-XXXXXX" whose process has ended, or the older "<base>.XXXXXX" that no writer
// makes any more. Temporaries of this process may be in the middle of a save and are kept.
bool isStaleTemporary(std::string_view name, std::string_view base) {
  if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base || name[base.size()] != '.') return false;
  std::string_view tail = name.substr(base.size() + 1);
  if (isTemplateTail(tail)) return true;
  const size_t dash = tail.find('-');
  // The pid part must be 1 to 10 characters before the dash. With base "notes.json", the name
  // "notes.json.4213-a1B2c3" gives the tail "4213-a1B2c3", dash 4 and pid 4213.
  if (dash == std::string_view::npos || dash == 0 || dash > 10 || !isTemplateTail(tail.substr(dash + 1))) return false;
  long pid = 0;
  for (char c : tail.substr(0, dash)) {
    if (c < '0' || c > '9') return false;
    pid = pid * 10 + (c - '0');
  }
  if (pid == static_cast<long>(::getpid())) return false;
  // Signal 0 only probes whether the process exists. Only ESRCH (no such process) marks the file
  // stale; EPERM, where the process is alive but not ours, keeps it.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

void removeStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isStaleTemporary(entry->d_name, base)) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) log("removed the stale temporary {}/{}", folder, entry->d_name);
  }
  ::closedir(dir);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
  removeStaleTemporaries(path);
  std::string tmp = fmt::format("{}.{}-XXXXXX", path, ::getpid());
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    log("writeFileAtomically: cannot create a temporary file for {}: {}", path, strerror(errno));
    return false;
  }
  // errno is saved before close, which may change it. close runs even after a failure, so the
  // descriptor is always released, and a failing close also fails the save.
  bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    log("writeFileAtomically: cannot write {}: {}", path, strerror(err));
  }
  return ok;
}

}  // namespace base
