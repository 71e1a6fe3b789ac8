#include "base/Log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>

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
}  // namespace

void logLine(std::string_view line) {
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
