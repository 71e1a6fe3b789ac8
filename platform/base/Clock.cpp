/*
 * Measures real time as the steady_clock ticks elapsed since construction, converted to seconds.
 * The manual clock's time is moved atomically.
 */
#include "base/Clock.h"

#include <chrono>

namespace base {

Clock::~Clock() = default;

RealClock::RealClock() : origin_(std::chrono::steady_clock::now().time_since_epoch().count()) {}

double RealClock::now() const {
  using namespace std::chrono;
  auto ticks = steady_clock::now().time_since_epoch().count() - origin_;
  return duration<double>(steady_clock::duration(ticks)).count();
}

void ManualClock::advance(double seconds) {
  double cur = now_.load(std::memory_order_acquire);
  // A failed exchange reloads cur and retries, so concurrent advances all add up instead of
  // overwriting one another.
  while (!now_.compare_exchange_weak(cur, cur + seconds, std::memory_order_acq_rel)) {
  }
}

}  // namespace base
