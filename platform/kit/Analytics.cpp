/*
 * Keeps one process-wide session behind a mutex and appends each event as one JSON line to the
 * pending batch file; reporting a batch renames that file into the reported folder.
 * startWithAppkey must run first, because event, beginLogPageView and endLogPageView do nothing
 * until it has set started. Under Realtime every append is followed by a report, while under
 * BatchAtLaunch only the next start reports what is left. Page views are paired by name and timed
 * with the steady clock, while event times use wall time.
 */
#include "Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Paths.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// Every field is guarded by mutex; each public method locks it, and the helpers below expect it
// already held.
struct Session {
  std::mutex mutex;
  bool started = false;
  std::string appKey;
  Analytics::ReportPolicy policy = Analytics::ReportPolicy::BatchAtLaunch;
  int64_t startMillis = 0;
  int reportedCount = 0;
  // Start time of each open page view, by name; a second begin for the same name restarts its
  // clock.
  std::map<std::string, std::chrono::steady_clock::time_point> pages;
};

// A function-local static, so the session is built on first use.
Session& session() {
  static Session s;
  return s;
}

int64_t wallMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string folder() { return base::paths::home() + "/Library/Analytics"; }

// Moves the pending batch into reported/; silent when there is nothing to report.
void reportPending(Session& s) {
  std::error_code ec;
  fs::path pending = Analytics::pendingPath();
  // A missing or empty pending file is left alone, so no empty files reach reported/.
  if (!fs::exists(pending, ec) || fs::file_size(pending, ec) == 0) return;
  fs::create_directories(Analytics::reportedFolder(), ec);
  // Named by the session's start time and a per-session counter: a session started at 5000 gives
  // 5000-1.jsonl and then 5000-2.jsonl, so one session's reports never share a name.
  fs::path target = fs::path(Analytics::reportedFolder()) / fmt::format("{}-{}.jsonl", s.startMillis, ++s.reportedCount);
  fs::rename(pending, target, ec);
  if (ec) base::log("Analytics: cannot report {}: {}", pending.string(), ec.message());
}

void append(Session& s, const std::string& eventId, base::Value::Dict attributes) {
  base::Value::Dict line;
  line.set("event", eventId);
  line.set("time", base::Value(int64_t(wallMillis())));
  line.set("appKey", s.appKey);
  if (!attributes.empty()) line.set("attributes", base::Value(std::move(attributes)));
  std::error_code ec;
  fs::create_directories(folder(), ec);
  // Opened for append and closed before any report, so the line is on disk before the rename moves
  // the file.
  std::ofstream out(Analytics::pendingPath(), std::ios::app | std::ios::binary);
  if (!out) {
    base::log("Analytics: cannot write {}: {}", Analytics::pendingPath(), std::strerror(errno));
    return;
  }
  out << base::toJson(base::Value(std::move(line))) << '\n';
  out.close();
  if (s.policy == Analytics::ReportPolicy::Realtime) reportPending(s);
}

}  // namespace

void Analytics::startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId) {
  Session& s = session();
  std::lock_guard lock(s.mutex);
  if (s.started) return;
  s.started = true;
  s.appKey = appKey;
  s.startMillis = wallMillis();
  // 0 selects Realtime; 1 and any other value select BatchAtLaunch, and values other than 0 and 1
  // are also logged.
  s.policy = reportPolicy == 0 ? ReportPolicy::Realtime : ReportPolicy::BatchAtLaunch;
  if (reportPolicy != 0 && reportPolicy != 1)
    base::log("Analytics: unknown report policy {}, batching at launch", reportPolicy);
  // Reported before the launch line is appended, so the batch left by the previous run goes out
  // without this session's launch event.
  reportPending(s);
  append(s, "launch", {{"policy", reportPolicy}, {"channel", channelId}});
}

bool Analytics::isStarted() {
  std::lock_guard lock(session().mutex);
  return session().started;
}

void Analytics::event(const std::string& eventId, base::Value::Dict attributes) {
  Session& s = session();
  std::lock_guard lock(s.mutex);
  if (s.started) append(s, eventId, std::move(attributes));
}

void Analytics::beginLogPageView(const std::string& page) {
  Session& s = session();
  std::lock_guard lock(s.mutex);
  if (s.started) s.pages[page] = std::chrono::steady_clock::now();
}

void Analytics::endLogPageView(const std::string& page) {
  Session& s = session();
  std::lock_guard lock(s.mutex);
  auto it = s.pages.find(page);
  // An end without a matching begin, or one that comes before start, logs nothing.
  if (!s.started || it == s.pages.end()) return;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second).count();
  s.pages.erase(it);
  append(s, "page", {{"name", page}, {"seconds", seconds}});
}

std::string Analytics::pendingPath() { return folder() + "/events.jsonl"; }
std::string Analytics::reportedFolder() { return folder() + "/reported"; }

void Analytics::resetForTesting() {
  Session& s = session();
  std::lock_guard lock(s.mutex);
  // Only these session fields are cleared; the files on disk stay.
  s.started = false;
  s.appKey.clear();
  s.pages.clear();
  s.reportedCount = 0;
}

}  // namespace kit
