/*
 * Keeps the loop's shared state (the clock, posted tasks, timers, tickers and the count of live
 * activities) behind one mutex. Each call that adds work or changes the clock increments wakeups_
 * and notifies cv_, so a pass blocked in waitForWork returns at once. Activity tokens raise
 * activities_ when made and lower it when ended, which holds runUntilIdle back while background
 * work is in flight. Timer reaches addTimer and removeTimer as a friend.
 */
#include "base/RunLoop.h"

#include <algorithm>
#include <utility>

namespace base {


// --- Activity ---------------------------------------------------------------

RunLoop::Activity::Activity(RunLoop& loop) : loop_(&loop) {
  std::lock_guard lock(loop.mutex_);
  ++loop.activities_;
}

// The token this already holds is ended first, so the old loop's count drops before the other
// token is taken over; the source is emptied so its destructor ends nothing.
RunLoop::Activity& RunLoop::Activity::operator=(Activity&& other) noexcept {
  if (this != &other) {
    end();
    loop_ = other.loop_;
    other.loop_ = nullptr;
  }
  return *this;
}

void RunLoop::Activity::end() {
  // Swapping in nullptr lets end() run only once: a second call, or the destructor after end(),
  // finds no loop.
  if (RunLoop* loop = std::exchange(loop_, nullptr)) loop->activityEnded();
}

void RunLoop::activityEnded() {
  std::lock_guard lock(mutex_);
  --activities_;
  // Bumping wakeups_ releases a waitForWork that runUntilIdle entered while this activity was
  // counted.
  ++wakeups_;
  cv_.notify_all();
}

RunLoop::Activity RunLoop::beginActivity() { return Activity(*this); }

// --- Setup ------------------------------------------------------------------

RunLoop::RunLoop() : clock_(std::make_shared<RealClock>()), thread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main() {
  // Never destroyed: worker threads may still post while the process exits.
  static RunLoop* loop = new RunLoop;
  return *loop;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
  // A null clock falls back to a real clock.
  if (!clock) clock = std::make_shared<RealClock>();
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
  // Restarting nextFrame_ at the new clock's now gives tickers a frame on the next pass, whatever
  // time scale the old clock used.
  nextFrame_ = clock_->now();
  ++wakeups_;
  cv_.notify_all();
}

std::shared_ptr<Clock> RunLoop::clock() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

double RunLoop::now() const { return clock()->now(); }

bool RunLoop::isManualClock() const { return dynamic_cast<ManualClock*>(clock().get()) != nullptr; }

void RunLoop::wake() {
  std::lock_guard lock(mutex_);
  ++wakeups_;
  cv_.notify_all();
}

// --- Work sources -------------------------------------------------------------

void RunLoop::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  ++wakeups_;
  cv_.notify_all();
}

void RunLoop::performAfterDelay(double seconds, std::function<void()> task) {
  // The timer's returned shared_ptr is dropped; timers_ keeps it alive until it fires once and, as
  // a one-shot, invalidates itself, which takes it out through removeTimer.
  Timer::scheduled(*this, seconds, false, [task = std::move(task)](Timer&) { task(); });
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer) {
  std::lock_guard lock(mutex_);
  timers_.push_back(std::move(timer));
  ++wakeups_;
  cv_.notify_all();
}

void RunLoop::removeTimer(const Timer* timer) {
  std::shared_ptr<Timer> keep;   // released outside the lock: its callback may own other timers
  std::lock_guard lock(mutex_);
  // The timer is found by raw pointer; a timer not in the list is a no-op.
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const auto& t) { return t.get() == timer; });
  if (it != timers_.end()) {
    keep = std::move(*it);
    timers_.erase(it);
  }
}

int RunLoop::addTicker(std::function<bool(double)> tick) {
  std::lock_guard lock(mutex_);
  // Ids start at 1 and only grow, so a removed id is never handed out again.
  int id = nextTickerId_++;
  tickers_.emplace(id, std::move(tick));
  tickersBusy_ = true;   // give a new ticker its first frame before the loop counts as idle
  ++wakeups_;
  cv_.notify_all();
  return id;
}

void RunLoop::removeTicker(int id) {
  std::lock_guard lock(mutex_);
  tickers_.erase(id);
  // With no tickers left nothing can report work, so the busy flag is cleared and runUntilIdle
  // stops waiting for frames.
  if (tickers_.empty()) tickersBusy_ = false;
}

void RunLoop::requestFrame() {
  std::lock_guard lock(mutex_);
  // With no tickers this only wakes the loop.
  if (!tickers_.empty()) tickersBusy_ = true;
  ++wakeups_;
  cv_.notify_all();
}

size_t RunLoop::pendingTaskCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

size_t RunLoop::timerCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

int RunLoop::activityCount() const {
  std::lock_guard lock(mutex_);
  return activities_;
}

}  // namespace base
