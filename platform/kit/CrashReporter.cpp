/*
 * Keeps one process-wide State. startWithAppKey fills its fixed buffers with the report folder and
 * header, warms up backtrace and installs onSignal for each fatal signal on an alternate stack.
 * log copies lines into a ring of 16 fixed slots under the mutex and publishes the running count
 * through nextLine, which the handler reads without locking. On a signal, onSignal writes one
 * report through the helpers here, then restores the default action and re-raises.
 */
#include "CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "base/Paths.h"

namespace kit {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The ring size and the per-line cut; each slot has one extra byte for the terminating zero.
constexpr size_t kLines = 16;
constexpr size_t kLineBytes = 200;

struct State {
  std::mutex mutex;
  bool started = false;
  // Fixed char buffers, so the handler can read them without allocating.
  char folder[1024] = {};
  char header[512] = {};
  // The handlers that install replaced, in kSignals order, kept for stopForTesting to restore.
  struct sigaction previous[std::size(kSignals)] = {};
  std::array<std::array<char, kLineBytes + 1>, kLines> lines = {};
  // Total count of lines ever logged; the slot is nextLine % kLines, so only the last kLines
  // entries are live.
  std::atomic<unsigned> nextLine{0};
  // Set by the first handler to run, so at most one report is written until stopForTesting clears
  // it.
  std::atomic<bool> reporting{false};
  std::vector<char> altStack;
};

State& state() {
  static State s;
  return s;
}

// --- async-signal-safe helpers -------------------------------------------------------------

void put(int fd, const char* text) {
  size_t n = std::strlen(text);
  // Loops over partial writes and stops on an error or a zero-byte write, which the handler has no
  // way to report.
  while (n > 0) {
    ssize_t w = ::write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= size_t(w);
  }
}

// Decimal text of v into buf (at least 24 bytes).
const char* decimal(long long v, char* buf) {
  char tmp[24];
  int i = 0;
  bool negative = v < 0;
  // Negated in unsigned arithmetic so the most negative value converts without overflow; for -45,
  // u is 45, the digits come out as '5','4' and are copied back as "-45".
  unsigned long long u = negative ? 0ull - (unsigned long long)v : (unsigned long long)v;
  do { tmp[i++] = char('0' + u % 10); u /= 10; } while (u);
  int j = 0;
  if (negative) buf[j++] = '-';
  while (i) buf[j++] = tmp[--i];
  buf[j] = 0;
  return buf;
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
  }
  return "signal";
}

void writeReport(int sig) {
  State& s = state();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char path[1200], num[24];
  path[0] = 0;
  // Each strncat gets only the room left, so an overlong folder is cut instead of running past
  // path.
  std::strncat(path, s.folder, sizeof(path) - 1);
  std::strncat(path, "/crash-", sizeof(path) - std::strlen(path) - 1);
  std::strncat(path, decimal(now.tv_sec, num), sizeof(path) - std::strlen(path) - 1);
  std::strncat(path, "-", sizeof(path) - std::strlen(path) - 1);
  std::strncat(path, decimal(getpid(), num), sizeof(path) - std::strlen(path) - 1);
  std::strncat(path, ".log", sizeof(path) - std::strlen(path) - 1);
  // O_TRUNC means a second report with the same seconds and pid replaces the first.
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  put(fd, "signal: ");
  put(fd, signalName(sig));
  put(fd, " (");
  put(fd, decimal(sig, num));
  put(fd, ")\ntime: ");
  put(fd, decimal(now.tv_sec, num));
  put(fd, "\n");
  put(fd, s.header);
  put(fd, "log:\n");
  unsigned next = s.nextLine.load(std::memory_order_acquire);
  // Replays the ring oldest first: with next = 20, i runs from 4 to 19, reading slots 4 to 15 and
  // then 0 to 3.
  for (unsigned i = next > kLines ? next - kLines : 0; i < next; ++i) {
    put(fd, "  ");
    put(fd, s.lines[i % kLines].data());
    put(fd, "\n");
  }
  put(fd, "backtrace:\n");
  void* frames[64];
  int count = backtrace(frames, 64);
  // backtrace_symbols_fd writes straight to fd, so no symbol strings are allocated.
  backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
}

void onSignal(int sig) {
  State& s = state();
  // A second fatal signal while writing (or from another thread) only re-raises.
  if (!s.reporting.exchange(true)) writeReport(sig);
  signal(sig, SIG_DFL);
  raise(sig);
}

void install(State& s) {
  s.altStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
  stack_t st{};
  st.ss_sp = s.altStack.data();
  st.ss_size = s.altStack.size();
  sigaltstack(&st, nullptr);
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  // SA_ONSTACK runs onSignal on altStack; SA_RESETHAND restores the default action on entry, so a
  // fault inside the handler ends the process instead of re-entering it.
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &sa, &s.previous[i]);
}

}  // namespace

void CrashReporter::startWithAppKey(const std::string& appKey) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.started) return;
  std::string folder = reportsFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Copying at most size - 1 bytes keeps the zero that the value-initialised buffer already holds
  // at the end.
  std::strncpy(s.folder, folder.c_str(), sizeof(s.folder) - 1);
  // The app key is cut at 200 bytes so the header and pid line fit in the 512-byte buffer.
  std::string header = "app key: " + appKey.substr(0, 200) + "\npid: " + std::to_string(getpid()) + "\n";
  std::strncpy(s.header, header.c_str(), sizeof(s.header) - 1);
  // The first backtrace() loads the unwinder (it allocates); do it now, not in the handler.
  void* warm[4];
  backtrace(warm, 4);
  install(s);
  s.started = true;
}

bool CrashReporter::isStarted() {
  std::lock_guard lock(state().mutex);
  return state().started;
}

void CrashReporter::log(std::string_view line) {
  State& s = state();
  unsigned slot;
  {
    std::lock_guard lock(s.mutex);
    // The mutex orders writers; the release store pairs with the handler's acquire load, so any
    // count it sees covers a finished copy.
    slot = s.nextLine.load(std::memory_order_relaxed);
    auto& dst = s.lines[slot % kLines];
    size_t n = std::min(line.size(), kLineBytes);
    std::memcpy(dst.data(), line.data(), n);
    dst[n] = 0;
    // Newlines become spaces so each entry stays on one line of the report.
    std::replace(dst.begin(), dst.begin() + n, '\n', ' ');
    s.nextLine.store(slot + 1, std::memory_order_release);
  }
}

std::string CrashReporter::reportsFolder() { return base::paths::home() + "/Library/CrashReports"; }

std::vector<std::string> CrashReporter::pendingReports() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(reportsFolder(), ec))
    if (entry.is_regular_file() && entry.path().extension() == ".log") out.push_back(entry.path().string());
  // Sorted by name; the seconds field puts earlier crashes first while the numbers have the same
  // count of digits.
  std::sort(out.begin(), out.end());
  return out;
}

void CrashReporter::stopForTesting() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.started) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &s.previous[i], nullptr);
  stack_t st{};
  st.ss_flags = SS_DISABLE;
  sigaltstack(&st, nullptr);
  s.started = false;
  // Cleared so that after a later start a signal can write a report again.
  s.reporting = false;
}

}  // namespace kit
