#pragma once
// Queues of work: global() is a fixed pool of worker threads, main() posts to
// RunLoop::main(). Work on the global pool counts as run-loop activity from
// async() until it has run, so runUntilIdle waits for it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/RunLoop.h"

namespace base {

class DispatchQueue {
public:
  static DispatchQueue& global();
  static DispatchQueue& main();

  void async(std::function<void()> task);
  size_t threadCount() const { return workers_.size(); }

private:
  DispatchQueue(RunLoop& loop, int threads);   // threads == 0: a main-loop queue
  void workerLoop();

  struct Job {
    std::function<void()> task;
    RunLoop::Activity activity;
  };
  RunLoop& loop_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> jobs_;
  std::vector<std::thread> workers_;
};

}  // namespace base
