#pragma once

// Usage analytics, kept on the device. Events are JSON lines in
// <home>/Library/Analytics/events.jsonl (the pending batch). Reporting a batch moves it to
// <home>/Library/Analytics/reported/<start time>-<n>.jsonl, which stands in for the upload.
//
// Report policies:
//   Realtime (0)       every event is reported as it is logged;
//   BatchAtLaunch (1)  events wait in the pending batch; start() reports the batch that the
//                      previous run left behind.
// Other values are taken as BatchAtLaunch (and logged).

#include <string>

#include "base/Value.h"

namespace kit {

class Analytics {
public:
  enum class ReportPolicy { Realtime = 0, BatchAtLaunch = 1 };

  // Starts the session: reports according to the policy, then logs a "launch" event with the
  // key, policy and channel. A second start is ignored.
  static void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId = "");
  static bool isStarted();

  // Events before start() are dropped (nothing to attribute them to).
  static void event(const std::string& eventId, base::Value::Dict attributes = {});
  static void beginLogPageView(const std::string& page);
  static void endLogPageView(const std::string& page);   // logs "page" with the seconds shown

  static std::string pendingPath();      // events.jsonl
  static std::string reportedFolder();   // reported/

  static void resetForTesting();         // forget the session (files stay)
};

}  // namespace kit
