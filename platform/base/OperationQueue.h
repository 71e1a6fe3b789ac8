#pragma once
// Runs operations on its own worker threads, at most maxConcurrentOperationCount
// at a time, in the order they were added. Queued and running operations count
// as RunLoop::main() activity.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/RunLoop.h"

namespace base {

class OperationQueue {
public:
  static constexpr int kMaxThreads = 64;   // the cap of an "unlimited" queue

  explicit OperationQueue(int maxConcurrent = -1 /* unlimited */);
  ~OperationQueue();   // cancels operations not yet started, waits for running ones
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  void setMaxConcurrentOperationCount(int n);   // -1 = unlimited; 0 holds operations back
  int maxConcurrentOperationCount() const;
  void addOperation(std::function<void()> op);
  void waitUntilAllOperationsAreFinished();
  size_t operationCount() const;   // queued + running

private:
  struct Op {
    std::function<void()> fn;
    RunLoop::Activity activity;
  };
  int limitLocked() const { return max_ < 0 ? kMaxThreads : std::min(max_, kMaxThreads); }
  void spawnIfNeededLocked();
  void workerLoop();

  mutable std::mutex mutex_;
  std::condition_variable workCv_;
  std::condition_variable doneCv_;
  std::deque<Op> ops_;
  std::vector<std::thread> threads_;
  int max_;
  int running_ = 0;
  int idle_ = 0;
  bool stop_ = false;
};

}  // namespace base
