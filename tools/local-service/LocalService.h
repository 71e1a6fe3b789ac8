#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ReceivedRequest.h"
#include "ScriptedAnswer.h"

namespace localservice {

// The news service on loopback, with its demo data. Tests start one in-process, script answers per
// path and read back what arrived; the executable taluno-local-service runs one until killed.
// Every member is thread-safe.
//
// Paths given to the scripting and counting members are either endpoint file names
// ("homeportal.php", meaning "/app/homeportal.php") or absolute paths ("/pictures/news/3.jpg");
// runs of slashes are folded, so "/app//newscontent.php" and "newscontent.php" are the same key.
class LocalService {
public:
  LocalService();
  ~LocalService();  // stops
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port) and serves on a background thread. One start per
  // object: a stopped service is not started again.
  // False (with a message on stderr) when the port cannot be bound.
  bool start(int port = 0);
  void stop();  // ends delays in progress, closes the listener and joins the server threads
  bool isRunning() const;
  int port() const;
  std::string rootUrl() const;  // "http://127.0.0.1:PORT/"
  std::string baseUrl() const;  // "http://127.0.0.1:PORT/app/"

  // A simulated link: every answer waits one round trip, and a connection's first answer one
  // more (for setting the connection up), so that reused connections show in timings. 0 (the
  // default) answers at loopback speed.
  void setRoundTripMs(int milliseconds);
  int roundTripMs() const;
  // Connections accepted since start, and the most that were open at once.
  size_t connectionCount() const;
  size_t peakOpenConnections() const;

  // Scripting. Queued answers are served first, one per request, in order; then the fixed answer
  // if one is set; then the service's own behaviour.
  void enqueue(const std::string& path, ScriptedAnswer answer);
  void setFixedAnswer(const std::string& path, ScriptedAnswer answer);
  void clearScript(const std::string& path);
  void clearScripts();
  // Lets every held answer go, those waiting now and any that arrive later (a stop ends them too).
  void releaseHeld();

  // What arrived, in order of arrival (recorded before any scripted delay).
  std::vector<ReceivedRequest> requests() const;
  std::vector<ReceivedRequest> requestsTo(const std::string& path) const;
  std::optional<ReceivedRequest> lastRequestTo(const std::string& path) const;
  size_t requestCount(const std::string& path) const;
  size_t totalRequestCount() const;
  size_t pictureRequestCount() const;  // every GET under /pictures/
  void clearRequests();

  // The verification code last sent to a mobile number by getcode.php.
  std::optional<std::string> sentCode(const std::string& mobile) const;

  // Demo data facts for tests.
  static constexpr const char* kDemoUserName = "demo";
  static constexpr const char* kDemoMobile = "13800138000";
  static constexpr const char* kDemoPassword = "123456";
  static int newsCount();
  static int demoIncomeCount();

  // Normalised key of a path as described above.
  static std::string pathKey(const std::string& path);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localservice
