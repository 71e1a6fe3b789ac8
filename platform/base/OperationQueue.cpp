/*
 * Starts worker threads lazily, one at a time, and all of them run workerLoop until the
 * destructor; mutex_ guards the deque, the thread list and every counter. Operations are taken
 * from the front and run unlocked, each holding a RunLoop activity from addOperation until it has
 * run.
 */
#include "base/OperationQueue.h"

#include <algorithm>
#include <exception>

#include "base/Log.h"

namespace base {

OperationQueue::OperationQueue(int maxConcurrent) : max_(maxConcurrent) {}

OperationQueue::~OperationQueue() {
  std::deque<Op> dropped;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    dropped.swap(ops_);   // operations not yet started are cancelled; running ones finish
  }
  workCv_.notify_all();
  for (auto& t : threads_) t.join();
}

void OperationQueue::setMaxConcurrentOperationCount(int n) {
  std::lock_guard lock(mutex_);
  max_ = n;
  spawnIfNeededLocked();
  // Wakes waiting workers in case the limit rose.
  workCv_.notify_all();
}

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(mutex_);
  return max_;
}

size_t OperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return ops_.size() + static_cast<size_t>(running_);
}

void OperationQueue::addOperation(std::function<void()> op) {
  Op entry{std::move(op), RunLoop::main().beginActivity()};
  std::lock_guard lock(mutex_);
  ops_.push_back(std::move(entry));
  spawnIfNeededLocked();
  workCv_.notify_one();
}

// A new thread only when every existing one is busy and the limit allows more.
void OperationQueue::spawnIfNeededLocked() {
  // Example: limit 2, one running, three queued gives wanted 2, so with one thread and none idle a
  // second one starts.
  int wanted = std::min(limitLocked(), running_ + static_cast<int>(ops_.size()));
  if (idle_ == 0 && static_cast<int>(threads_.size()) < wanted) {
    threads_.emplace_back([this] { workerLoop(); });
  }
}

void OperationQueue::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    // With a limit of 0 this never holds, which keeps operations queued.
    workCv_.wait(lock, [&] { return stop_ || (!ops_.empty() && running_ < limitLocked()); });
    --idle_;
    if (stop_) return;
    Op op = std::move(ops_.front());
    ops_.pop_front();
    ++running_;
    spawnIfNeededLocked();
    lock.unlock();
    try {
      op.fn();
    } catch (const std::exception& e) {
      log("OperationQueue: operation threw: {}", e.what());
    } catch (...) {
      log("OperationQueue: operation threw");
    }
    // The callable and its captures are destroyed before the activity ends.
    op.fn = nullptr;
    op.activity.end();
    lock.lock();
    --running_;
    if (ops_.empty() && running_ == 0) doneCv_.notify_all();
    // A slot has freed, so one waiting worker may take the next operation.
    workCv_.notify_one();
  }
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(mutex_);
  doneCv_.wait(lock, [&] { return ops_.empty() && running_ == 0; });
}

}  // namespace base
