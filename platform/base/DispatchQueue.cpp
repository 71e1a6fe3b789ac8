/*
 * A queue with workers keeps jobs in one deque under one mutex. async appends a job and wakes the
 * most recently idle worker, whose loop runs jobs outside the lock. A queue without workers, as
 * main() makes, posts each task to its run loop instead.
 */
#include "base/DispatchQueue.h"

#include <algorithm>
#include <exception>

#include "base/Log.h"

namespace base {

DispatchQueue& DispatchQueue::global() {
  // Never destroyed: its detached workers may be mid-task at process exit.
  static DispatchQueue* queue =
      new DispatchQueue(RunLoop::main(), static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 4u, 16u)));
  return *queue;
}

DispatchQueue& DispatchQueue::main() {
  static DispatchQueue* queue = new DispatchQueue(RunLoop::main(), 0);
  return *queue;
}

DispatchQueue::DispatchQueue(RunLoop& loop, int threads) : loop_(loop) {
  for (int i = 0; i < threads; ++i) {
    Worker& slot = *slots_.emplace_back(std::make_unique<Worker>());
    // slot refers to a heap Worker owned by slots_, so it stays valid as slots_ grows.
    workers_.emplace_back([this, &slot] { workerLoop(slot); });
    workers_.back().detach();
  }
}

void DispatchQueue::async(std::function<void()> task) {
  if (workers_.empty()) {
    loop_.post(std::move(task));
    return;
  }
  Job job{std::move(task), loop_.beginActivity()};
  Worker* wake = nullptr;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!idle_.empty()) {
      wake = idle_.back();
      idle_.pop_back();
      wake->idle = false;
    }
  }
  // A busy worker takes the job when it finishes if none was idle.
  if (wake) wake->cv.notify_one();
}

void DispatchQueue::workerLoop(Worker& self) {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (jobs_.empty()) {
      self.idle = true;
      idle_.push_back(&self);
      // The wait is for async to clear idle, not for a job. If another worker has already taken
      // the job, the deque is empty again and this worker re-enters the idle list.
      self.cv.wait(lock, [&] { return !self.idle; });
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    try {
      job.task();
    } catch (const std::exception& e) {
      log("DispatchQueue: task threw: {}", e.what());
    } catch (...) {
      log("DispatchQueue: task threw");
    }
    job.task = nullptr;   // release captures before the activity ends
    job.activity.end();
    lock.lock();
  }
}

}  // namespace base
