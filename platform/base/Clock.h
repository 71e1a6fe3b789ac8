#pragma once
// Time sources for the run loop, in seconds. The real clock is monotonic; the
// manual clock moves only when told to (tests and the headless host).
#include <atomic>

namespace base {

class Clock {
public:
  virtual ~Clock();
  virtual double now() const = 0;
};

class RealClock : public Clock {
public:
  RealClock();
  double now() const override;   // seconds since this clock was made

private:
  long long origin_;  // steady_clock ticks at construction
};

class ManualClock : public Clock {
public:
  explicit ManualClock(double start = 0) : now_(start) {}
  double now() const override { return now_.load(std::memory_order_acquire); }
  void advance(double seconds);
  void set(double t) { now_.store(t, std::memory_order_release); }

private:
  std::atomic<double> now_;
};

}  // namespace base
