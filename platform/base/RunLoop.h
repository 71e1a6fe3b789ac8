#pragma once
// The main thread's loop: posted tasks, timers, delayed performs and frame
// tickers, read against a Clock. On a ManualClock time moves only through
// runFor (or the clock's own advance), which makes tests deterministic.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/Timer.h"

namespace base {

class RunLoop {
public:
  static constexpr double kFrameInterval = 1.0 / 60.0;

  // RAII token: background work in flight, which keeps the loop from being idle.
  class Activity {
  public:
    Activity() = default;
    explicit Activity(RunLoop& loop);
    Activity(Activity&& other) noexcept : loop_(other.loop_) { other.loop_ = nullptr; }
    Activity& operator=(Activity&& other) noexcept;
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;
    ~Activity() { end(); }
    void end();

  private:
    RunLoop* loop_ = nullptr;
  };

  RunLoop();   // real clock
  static RunLoop& main();

  void setClock(std::shared_ptr<Clock> clock);
  std::shared_ptr<Clock> clock() const;
  double now() const;
  bool isManualClock() const;

  void post(std::function<void()> task);   // thread-safe; FIFO
  // Thread-safe. 0.0 runs on the next pass, never inside the caller.
  void performAfterDelay(double seconds, std::function<void()> task);

  // Called once per frame (kFrameInterval of clock time) with now(); returns
  // true while it has finite work left. requestFrame() tells an idle real-clock
  // loop that a ticker has new work.
  int addTicker(std::function<bool(double now)> tick);
  void removeTicker(int id);
  void requestFrame();

  Activity beginActivity();   // thread-safe

  bool runOnce(double maxWaitSeconds = 0);
  void runFor(double seconds);
  bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds = 10);
  bool runUntilIdle(double realTimeoutSeconds = 10);
  void run();
  void quit();
  bool isMainThread() const { return std::this_thread::get_id() == thread_.load(); }

  // Loop state for the host's dump and for tests.
  size_t pendingTaskCount() const;
  size_t timerCount() const;
  int activityCount() const;

private:
  friend class Timer;
  void addTimer(std::shared_ptr<Timer> timer);
  void removeTimer(const Timer* timer);
  void wake();

  bool hasDueWork();
  double nextEventTime() const;   // earliest valid timer or frame; locked by caller
  bool dueTimerLocked() const;     // a valid timer whose fire date has come; locked by caller
  void waitForWork(double maxWaitSeconds);
  bool fireDueTimers();
  bool runPostedTasks();
  bool tickFrame();
  int drain();
  void stepManualClockTo(double t);
  void activityEnded();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::shared_ptr<Clock> clock_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::shared_ptr<Timer>> timers_;
  std::map<int, std::function<bool(double)>> tickers_;
  int nextTickerId_ = 1;
  double nextFrame_ = 0;
  bool tickersBusy_ = false;
  int activities_ = 0;
  uint64_t wakeups_ = 0;
  bool quit_ = false;
  std::atomic<std::thread::id> thread_;
};

}  // namespace base
