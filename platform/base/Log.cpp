#include "base/Log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace base {

namespace {
struct LogState {
  std::mutex mutex;
  std::function<void(std::string_view)> sink;
  bool syslog = false;
  bool stderrOn = true;
};
LogState& state() {
  static LogState* s = new LogState;  // outlives static destructors that still log
  return *s;
}
bool needsCleaning(std::string_view line) {
  for (unsigned char c : line)
    if (c < 0x20 || c == 0x7f) return true;
  return line.find("://") != std::string_view::npos;
}

// One line, whatever the text held: control characters escaped (a CR or LF from outside cannot
// start a line of its own), and the user and password part of addresses left out.
std::string cleanLine(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
    if (c == ':' && line.substr(i, 3) == "://") {
      out += "//";
      i += 2;
      // The authority ends at the first '/', '?', '#' or white space; credentials end at its last '@'.
      size_t end = i + 1;
      while (end < line.size() && line[end] != '/' && line[end] != '?' && line[end] != '#' && line[end] != ' ') ++end;
      const size_t at = line.substr(i + 1, end - i - 1).rfind('@');
      if (at != std::string_view::npos) i += at + 1;
    }
  }
  return out;
}
}  // namespace

void logLine(std::string_view raw) {
  std::string cleaned;
  std::string_view line = raw;
  if (needsCleaning(raw)) line = cleaned = cleanLine(raw);
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.stderrOn) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.syslog) syslog(LOG_NOTICE, "%.*s", static_cast<int>(line.size()), line.data());
  if (s.sink) s.sink(line);
}

void setLogSink(std::function<void(std::string_view)> sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void setSyslogEnabled(bool enabled) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (enabled && !s.syslog) openlog("taluno", LOG_PID, LOG_USER);
  s.syslog = enabled;
}

void setStderrLogging(bool enabled) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.stderrOn = enabled;
}

}  // namespace base
