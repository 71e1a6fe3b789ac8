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
    workers_.emplace_back([this] { workerLoop(); });
    workers_.back().detach();
  }
}

void DispatchQueue::async(std::function<void()> task) {
  if (workers_.empty()) {
    loop_.post(std::move(task));
    return;
  }
  Job job{std::move(task), loop_.beginActivity()};
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  cv_.notify_one();
}

void DispatchQueue::workerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return !jobs_.empty(); });
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job.task();
    } catch (const std::exception& e) {
      log("DispatchQueue: task threw: {}", e.what());
    } catch (...) {
      log("DispatchQueue: task threw");
    }
    job.task = nullptr;   // release captures before the activity ends
    job.activity.end();
  }
}

}  // namespace base
