#pragma once

// Crash and log reporting, kept on the device. start() installs handlers for SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE and SIGILL (on an alternate stack, so a stack overflow is caught too). On such a
// signal the handler writes <home>/Library/CrashReports/crash-<seconds>-<pid>.log with the signal,
// the app key, the last log lines and a symbolised backtrace, then re-raises the signal with the
// default action so the process still dies as it would have.
//
// The handler only uses async-signal-safe calls (open, write, backtrace_symbols_fd, raise); every
// path and text it needs is prepared by start().

#include <string>
#include <string_view>
#include <vector>

namespace kit {

class CrashReporter {
public:
  static void startWithAppKey(const std::string& appKey);
  static bool isStarted();

  // Remembers a line for the next report (the last 16 lines are kept, each cut at 200 bytes).
  static void log(std::string_view line);

  static std::string reportsFolder();
  // Reports left by earlier crashes, oldest first.
  static std::vector<std::string> pendingReports();

  // Restores the previous handlers (tests).
  static void stopForTesting();
};

}  // namespace kit
