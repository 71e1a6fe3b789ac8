#pragma once
// Queues of work: global() is a fixed pool of worker threads, main() posts to
// RunLoop::main(). Work on the global pool counts as run-loop activity from
// async() until it has run, so runUntilIdle waits for it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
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
  // Each worker sleeps on its own condition so that the one woken is chosen: the last to fall
  // idle, whose caches (and per-thread buffers) are still warm from its previous job.
  struct Worker {
    std::condition_variable cv;
    bool idle = false;   // in idle_, waiting to be handed a wake-up
  };

  DispatchQueue(RunLoop& loop, int threads);   // threads == 0: a main-loop queue
  void workerLoop(Worker& self);

  struct Job {
    std::function<void()> task;
    RunLoop::Activity activity;
  };
  RunLoop& loop_;
  std::mutex mutex_;
  std::deque<Job> jobs_;
  std::vector<std::thread> workers_;
  std::vector<std::unique_ptr<Worker>> slots_;
  std::vector<Worker*> idle_;   // most recently idle last
};

}  // namespace base
