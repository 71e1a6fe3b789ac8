#include "base/Timer.h"

#include <cmath>

#include "base/RunLoop.h"

namespace base {

namespace {
std::atomic<uint64_t> gTimerSequence{0};
// Like the platform's timers, a repeating timer fires at most every 0.1 ms.
constexpr double kMinRepeatInterval = 1e-4;
}  // namespace

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void(Timer&)> fn) {
  return scheduled(RunLoop::main(), interval, repeats, std::move(fn));
}

std::shared_ptr<Timer> Timer::scheduled(RunLoop& loop, double interval, bool repeats,
                                        std::function<void(Timer&)> fn) {
  auto timer = std::make_shared<Timer>(loop, interval, repeats, std::move(fn));
  loop.addTimer(timer);
  return timer;
}

Timer::Timer(RunLoop& loop, double interval, bool repeats, std::function<void(Timer&)> fn)
    : loop_(loop),
      interval_(repeats ? std::max(interval, kMinRepeatInterval) : std::max(interval, 0.0)),
      repeats_(repeats),
      seq_(gTimerSequence.fetch_add(1)),
      fireDate_(loop.now() + interval_),
      fn_(std::move(fn)) {}

void Timer::invalidate() {
  if (valid_.exchange(false)) loop_.removeTimer(this);
}

void Timer::fire() {
  if (!isValid()) return;
  auto self = shared_from_this();   // the callback may drop the last outside reference
  if (fn_) fn_(*this);
  if (!repeats_) invalidate();
}

void Timer::setFireDate(double absoluteTime) {
  if (!isValid()) return;
  fireDate_.store(absoluteTime, std::memory_order_release);
  loop_.wake();
}

void Timer::fireFromLoop(double now) {
  if (repeats_) {
    // Keep the phase and skip firings missed while the loop was busy.
    double fd = fireDate();
    double next = fd + interval_;
    if (next <= now) next = fd + (std::floor((now - fd) / interval_) + 1) * interval_;
    fireDate_.store(next, std::memory_order_release);
  }
  fire();
}

}  // namespace base
