// One pass of the run loop and the ways of driving passes.
#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>

#include "base/Log.h"
#include "base/RunLoop.h"

namespace base {

namespace {
// A fire date within 1e-9 of now counts as due, so a manual clock set exactly to a fire date fires
// it despite rounding.
constexpr double kTimeEpsilon = 1e-9;
// Caps one drain, so a task that reposts itself on every pass ends the drain after 100000 passes.
constexpr int kMaxPassesPerDrain = 100000;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using SteadyClock = std::chrono::steady_clock;
SteadyClock::time_point realDeadline(double seconds) {
  // Negative waits become 0 and very long ones 1e6 seconds, which keeps the duration cast within
  // the steady clock's range.
  seconds = std::clamp(seconds, 0.0, 1e6);
  return SteadyClock::now() +
         std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}
double secondsUntil(SteadyClock::time_point t) {
  return std::chrono::duration<double>(t - SteadyClock::now()).count();
}

// Exceptions from a callback are logged and swallowed, so one failing task, timer or ticker
// neither skips the rest of its batch nor unwinds out of the loop.
template <class F>
void runGuarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log("RunLoop: {} threw: {}", what, e.what());
  } catch (...) {
    log("RunLoop: {} threw", what);
  }
}
}  // namespace

// Invalid timers are ignored; tickers add nextFrame_ even when idle; with no timers and no tickers
// the result is infinity.
double RunLoop::nextEventTime() const {
  double next = kInfinity;
  for (const auto& t : timers_) {
    if (t->isValid()) next = std::min(next, t->fireDate());
  }
  if (!tickers_.empty()) next = std::min(next, nextFrame_);
  return next;
}

bool RunLoop::dueTimerLocked() const {
  const double now = clock_->now() + kTimeEpsilon;
  for (const auto& t : timers_) {
    if (t->isValid() && t->fireDate() <= now) return true;
  }
  return false;
}

bool RunLoop::hasDueWork() {
  std::lock_guard lock(mutex_);
  return !tasks_.empty() || nextEventTime() <= clock_->now() + kTimeEpsilon;
}

void RunLoop::waitForWork(double maxWaitSeconds) {
  std::unique_lock lock(mutex_);
  if (!tasks_.empty()) return;
  double wait = maxWaitSeconds;
  // On a manual clock time never moves by itself, so only maxWaitSeconds of real time bounds the
  // wait.
  if (!dynamic_cast<ManualClock*>(clock_.get())) {
    double next = nextEventTime();
    if (!tickers_.empty() && !tickersBusy_) {
      // Idle tickers need no frames; wait for the next timer instead.
      next = kInfinity;
      for (const auto& t : timers_) {
        if (t->isValid()) next = std::min(next, t->fireDate());
      }
    }
    // Example: now 10.0, next timer at 10.3, maxWaitSeconds 1.0 gives a wait of 0.3 seconds.
    wait = std::min(wait, next - clock_->now());
  }
  // An overdue event makes the wait zero or negative, and the pass goes on without sleeping.
  if (wait <= 0) return;
  // The counter is read under the lock, so a notify between this check and the wait still changes
  // it and ends the wait.
  uint64_t seen = wakeups_;
  cv_.wait_until(lock, realDeadline(wait), [&] { return wakeups_ != seen || quit_; });
}

bool RunLoop::fireDueTimers() {
  // Due timers are copied under the lock and run outside it, so their callbacks may add or remove
  // timers and post tasks.
  std::vector<std::shared_ptr<Timer>> due;
  double now;
  {
    std::lock_guard lock(mutex_);
    now = clock_->now();
    for (const auto& t : timers_) {
      if (t->isValid() && t->fireDate() <= now + kTimeEpsilon) due.push_back(t);
    }
  }
  if (due.empty()) return false;
  // Equal fire dates fall back to the creation sequence, so such timers fire in the order they
  // were made.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->fireDate() != b->fireDate() ? a->fireDate() < b->fireDate() : a->sequence() < b->sequence();
  });
  for (const auto& t : due) {
    // An earlier callback may have invalidated or rescheduled this one.
    if (t->isValid() && t->fireDate() <= now + kTimeEpsilon) runGuarded("timer", [&] { t->fireFromLoop(now); });
  }
  // True as soon as any timer was due, even if an earlier callback stopped all the rest.
  return true;
}

bool RunLoop::runPostedTasks() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue makes tasks posted by this batch wait for the next pass, so a
    // reposting task cannot keep one pass running.
    batch.swap(tasks_);
  }
  for (auto& task : batch) runGuarded("posted task", task);
  return !batch.empty();
}

bool RunLoop::tickFrame() {
  std::vector<std::pair<int, std::function<bool(double)>>> tickers;
  double now;
  {
    std::lock_guard lock(mutex_);
    now = clock_->now();
    if (tickers_.empty() || nextFrame_ > now + kTimeEpsilon) return false;
    tickers.assign(tickers_.begin(), tickers_.end());
    // Missed frames are skipped, not made up: nextFrame_ 1.0 at now 1.5 becomes max(1.0167,
    // 1.5083) = 1.5083.
    nextFrame_ = std::max(nextFrame_ + kFrameInterval, now + kFrameInterval * 0.5);
  }
  bool busy = false;
  for (auto& entry : tickers) {
    bool stillRegistered;
    {
      std::lock_guard lock(mutex_);
      // A ticker removed by an earlier ticker in this frame is not called.
      stillRegistered = tickers_.count(entry.first) != 0;
    }
    auto& tick = entry.second;   // a plain reference: clang 14 cannot capture a structured binding
    // tick(now) comes first in the or, so every registered ticker runs even after one has already
    // reported work.
    if (stillRegistered) runGuarded("ticker", [&] { busy = tick(now) || busy; });
  }
  std::lock_guard lock(mutex_);
  // The loop counts as busy for the next frame only if some ticker reported finite work and
  // tickers remain.
  tickersBusy_ = busy && !tickers_.empty();
  return busy;
}

bool RunLoop::runOnce(double maxWaitSeconds) {
  // Whichever thread runs passes becomes the loop's thread for isMainThread.
  thread_.store(std::this_thread::get_id());
  // Waiting happens only when nothing is due now; the pass then runs timers, posted tasks and one
  // frame, in that order.
  if (maxWaitSeconds > 0 && !hasDueWork()) waitForWork(maxWaitSeconds);
  bool did = fireDueTimers();
  did = runPostedTasks() || did;
  did = tickFrame() || did;
  return did;
}

int RunLoop::drain() {
  int passes = 0;
  while (passes < kMaxPassesPerDrain && runOnce(0)) ++passes;
  return passes;
}

void RunLoop::stepManualClockTo(double t) {
  auto manual = std::dynamic_pointer_cast<ManualClock>(clock());
  // The manual clock only moves forward; with a real clock this does nothing.
  if (manual && t > manual->now()) manual->set(t);
}

void RunLoop::runFor(double seconds) {
  if (!isManualClock()) {
    // A real clock runs passes until the real deadline, each waiting at most the time left.
    auto deadline = realDeadline(seconds);
    while (secondsUntil(deadline) > 0) runOnce(secondsUntil(deadline));
    return;
  }
  // A manual clock steps from event to event and drains at each, so timers fire at their own
  // times: runFor(1) from 0 with a 0.25-second repeating timer fires at 0.25, 0.5, 0.75 and 1.0,
  // then stops at 1.25 > end.
  const double end = now() + std::max(seconds, 0.0);
  drain();
  for (;;) {
    double next;
    {
      std::lock_guard lock(mutex_);
      next = nextEventTime();
    }
    if (next > end + kTimeEpsilon) break;
    stepManualClockTo(next);
    drain();   // fired timers reschedule or go away, a frame moves nextFrame_ on
  }
  stepManualClockTo(end);
  drain();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
  auto deadline = realDeadline(realTimeoutSeconds);
  while (!done()) {
    double left = secondsUntil(deadline);
    if (left <= 0) return false;
    // done() is checked again at least every 0.05 seconds of real time.
    runOnce(std::min(left, 0.05));
  }
  return true;
}

bool RunLoop::runUntilIdle(double realTimeoutSeconds) {
  auto deadline = realDeadline(realTimeoutSeconds);
  const bool manual = isManualClock();
  for (;;) {
    drain();
    bool tasksPending, tickersBusy;
    int activities;
    double nextFrame;
    {
      std::lock_guard lock(mutex_);
      // A timer already due (a 0.0-second perform scheduled during the last pass) is work too.
      tasksPending = !tasks_.empty() || dueTimerLocked();
      activities = activities_;
      tickersBusy = tickersBusy_ && !tickers_.empty();
      nextFrame = nextFrame_;
    }
    // Timers in the future do not count: a timer due in 5 seconds does not keep this from
    // returning true.
    if (!tasksPending && activities == 0 && !tickersBusy) return true;
    double left = secondsUntil(deadline);
    if (left <= 0) return false;
    // Pending work is drained again at once, without waiting.
    if (tasksPending) continue;
    if (activities > 0) {
      // Background work first: time stands still while a request is in flight.
      waitForWork(std::min(left, 0.05));
    } else if (manual) {
      double next;
      {
        std::lock_guard lock(mutex_);
        // Busy tickers mean tickers exist, so the clock jumps to the next frame or the earliest
        // timer, whichever comes first.
        next = std::min(nextEventTime(), nextFrame);
      }
      stepManualClockTo(next);
    } else {
      runOnce(std::min(left, 0.05));
    }
  }
}

void RunLoop::run() {
  {
    std::lock_guard lock(mutex_);
    // quit_ is cleared on entry, so a quit() made before run() has no effect, and again on exit,
    // so the next run() starts fresh.
    quit_ = false;
  }
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (quit_) break;
    }
    // quit() notifies cv_, so the one-second wait ends early when quit is asked.
    runOnce(1.0);
  }
  std::lock_guard lock(mutex_);
  quit_ = false;
}

void RunLoop::quit() {
  std::lock_guard lock(mutex_);
  quit_ = true;
  ++wakeups_;
  cv_.notify_all();
}

}  // namespace base
