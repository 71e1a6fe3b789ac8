#pragma once
// A one-shot or repeating timer on a run loop. The loop keeps a valid timer
// alive; the callback runs on the loop's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace base {

class RunLoop;

class Timer : public std::enable_shared_from_this<Timer> {
public:
  static constexpr double kDistantFuture = 1e300;

  // Scheduled on RunLoop::main(), first firing `interval` seconds from now.
  static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void(Timer&)> fn);
  static std::shared_ptr<Timer> scheduled(RunLoop& loop, double interval, bool repeats,
                                          std::function<void(Timer&)> fn);

  Timer(RunLoop& loop, double interval, bool repeats, std::function<void(Timer&)> fn);

  void invalidate();
  bool isValid() const { return valid_.load(std::memory_order_acquire); }
  // Runs the callback now; a repeating timer keeps its schedule, a one-shot one is invalidated.
  void fire();
  // Absolute time on the loop's clock; RunLoop::now() fires on the next pass,
  // kDistantFuture never (until set again).
  void setFireDate(double absoluteTime);
  double fireDate() const { return fireDate_.load(std::memory_order_acquire); }
  double interval() const { return interval_; }
  bool repeats() const { return repeats_; }

private:
  friend class RunLoop;
  void fireFromLoop(double now);   // run loop thread only
  uint64_t sequence() const { return seq_; }

  RunLoop& loop_;
  const double interval_;
  const bool repeats_;
  const uint64_t seq_;
  std::atomic<double> fireDate_;
  std::atomic<bool> valid_{true};
  std::function<void(Timer&)> fn_;
};

}  // namespace base
