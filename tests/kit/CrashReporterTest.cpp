/*
 * Death tests that crash a child process and then look in the temporary home for the report it
 * left. crashWith starts the reporter, logs a two-line message and raises the signal. The parent
 * expects the child to die by that same signal and to leave exactly one pending report. That
 * report must hold the signal name, the app key, the logged text and a backtrace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include "TempHome.h"
#include "kit/CrashReporter.h"

namespace kit {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

[[noreturn]] void crashWith(int sig) {
  CrashReporter::startWithAppKey("0b3f8ab7ef964bc0af14839020a9ceab");
  CrashReporter::log("opened article\n42");
  std::raise(sig);
  std::_Exit(0);   // not reached: the re-raised signal kills the process
}

TEST(CrashReporterDeathTest, FatalSignalsLeaveAReportAndStillKillTheProcess) {
  struct Case { int sig; const char* name; };
  for (Case c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}, Case{SIGFPE, "SIGFPE"},
                 Case{SIGBUS, "SIGBUS"}, Case{SIGILL, "SIGILL"}}) {
    // A fresh temporary home for each signal, so each pass sees only its own report.
    testing::TempHome home;
    EXPECT_EXIT(crashWith(c.sig), ::testing::KilledBySignal(c.sig), "") << c.name;
    auto reports = CrashReporter::pendingReports();
    ASSERT_EQ(reports.size(), 1u) << c.name;
    std::string text = readFile(reports[0]);
    EXPECT_NE(text.find(std::string("signal: ") + c.name), std::string::npos) << text;
    EXPECT_NE(text.find("app key: 0b3f8ab7ef964bc0af14839020a9ceab"), std::string::npos);
    // The log entry is indented by two spaces, and its embedded newline appears as a space.
    EXPECT_NE(text.find("  opened article 42\n"), std::string::npos) << text;
    // At least the handler's own frame and the caller's are listed.
    auto bt = text.find("backtrace:\n");
    ASSERT_NE(bt, std::string::npos);
    // The header line plus at least two frame lines.
    EXPECT_GE(std::count(text.begin() + bt, text.end(), '\n'), 3) << text;
  }
}

TEST(CrashReporterDeathTest, LogKeepsTheLastLinesOnly) {
  testing::TempHome home;
  EXPECT_TRUE(CrashReporter::pendingReports().empty());
  EXPECT_EXIT(
      {
        CrashReporter::startWithAppKey("k");
        for (int i = 0; i < 40; ++i) CrashReporter::log("line " + std::to_string(i));
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  auto reports = CrashReporter::pendingReports();
  ASSERT_EQ(reports.size(), 1u);
  std::string text = readFile(reports[0]);
  // With 40 lines logged, 0 to 23 are gone and 24 to 39 remain: the report keeps the last 16.
  EXPECT_EQ(text.find("line 23\n"), std::string::npos);
  EXPECT_NE(text.find("line 24\n"), std::string::npos);
  EXPECT_NE(text.find("line 39\n"), std::string::npos);
}

}  // namespace
}  // namespace kit
