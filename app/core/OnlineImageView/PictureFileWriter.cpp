#include "core/OnlineImageView/PictureFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace picturefile {
namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Creates and fills a temporary file next to the destination; returns its path or "".
std::string writeTemporary(const std::string& path, std::span<const uint8_t> bytes) {
  std::string tmpl = folderOf(path) + "/.tmp-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  ::fchmod(fd, 0644);
  const bool ok = writeAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  if (!ok || !closed) {
    ::unlink(name.data());
    return {};
  }
  return std::string(name.data());
}

}  // namespace

bool write(const std::string& path, std::span<const uint8_t> bytes, Mode mode) {
  const std::string tmp = writeTemporary(path, bytes);
  if (tmp.empty()) return false;
  bool placed = false;
  if (mode == Mode::Replace) {
    placed = ::rename(tmp.c_str(), path.c_str()) == 0;
  } else {
    // link() refuses an existing name, so two stores racing for one key keep the first file.
    placed = ::link(tmp.c_str(), path.c_str()) == 0;
  }
  if (mode == Mode::KeepExisting || !placed) ::unlink(tmp.c_str());
  return placed;
}

}  // namespace picturefile
