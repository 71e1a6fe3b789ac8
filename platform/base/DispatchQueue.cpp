#include "base/DispatchQueue.h"

#include <algorithm>
#include <chrono>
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
    queued_.store(jobs_.size(), std::memory_order_release);
    // A worker watching for jobs takes one without being woken; wake a sleeper for the rest.
    if (!idle_.empty() && jobs_.size() > static_cast<size_t>(spinning_)) {
      wake = idle_.back();
      idle_.pop_back();
      wake->idle = false;
    }
  }
  // Otherwise a busy worker takes the job when it finishes.
  if (wake) wake->cv.notify_one();
}

void DispatchQueue::workerLoop(Worker& self) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (jobs_.empty()) awaitJob(self, lock);
    if (jobs_.empty()) continue;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    queued_.store(jobs_.size(), std::memory_order_release);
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

// A job often follows shortly (a request's answer, then the next request): watch for it a
// moment, giving way to other threads, before sleeping, since waking a sleeping thread costs
// tens of microseconds on a busy machine.
void DispatchQueue::awaitJob(Worker& self, std::unique_lock<std::mutex>& lock) {
  constexpr auto kWatch = std::chrono::microseconds(100);
  ++spinning_;
  lock.unlock();
  auto until = std::chrono::steady_clock::now() + kWatch;
  while (queued_.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
  lock.lock();
  --spinning_;
  if (!jobs_.empty()) return;
  self.idle = true;
  idle_.push_back(&self);
  self.cv.wait(lock, [&] { return !self.idle; });
}

}  // namespace base
