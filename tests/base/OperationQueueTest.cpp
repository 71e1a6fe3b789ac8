#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "base/OperationQueue.h"
#include "base/RunLoop.h"

namespace {
// Operations that hold until released, counting how many run at once.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  int running = 0, maxRunning = 0, finished = 0;
  bool open = false;

  std::function<void()> op() {
    return [this] {
      std::unique_lock lock(mutex);
      maxRunning = std::max(maxRunning, ++running);
      cv.notify_all();
      cv.wait(lock, [&] { return open; });
      --running;
      ++finished;
    };
  }
  void waitForRunning(int n) {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return running == n; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    cv.notify_all();
  }
};
}  // namespace

TEST(OperationQueue, NeverExceedsItsLimit) {
  for (int limit : {1, 3, 4}) {
    SCOPED_TRACE(limit);
    Gate gate;
    base::OperationQueue queue(limit);
    for (int i = 0; i < 24; ++i) queue.addOperation(gate.op());
    gate.waitForRunning(limit);   // the limit is reached...
    EXPECT_EQ(24u, queue.operationCount());
    gate.release();               // ...and never passed
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(24, gate.finished);
    EXPECT_EQ(limit, gate.maxRunning);
    EXPECT_EQ(0u, queue.operationCount());
  }
}

TEST(OperationQueue, RaisingTheLimitStartsMoreOperations) {
  Gate gate;
  base::OperationQueue queue(1);
  for (int i = 0; i < 10; ++i) queue.addOperation(gate.op());
  gate.waitForRunning(1);
  queue.setMaxConcurrentOperationCount(5);
  EXPECT_EQ(5, queue.maxConcurrentOperationCount());
  gate.waitForRunning(5);
  gate.release();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(5, gate.maxRunning);
}

TEST(OperationQueue, SerialQueueKeepsOrderAndCountsAsActivity) {
  base::OperationQueue queue(1);
  std::mutex m;
  std::vector<int> order;
  for (int i = 0; i < 50; ++i) {
    queue.addOperation([&, i] {
      std::lock_guard lock(m);
      order.push_back(i);
    });
  }
  EXPECT_TRUE(base::RunLoop::main().runUntilIdle());   // idle only once the queue is done
  std::lock_guard lock(m);
  ASSERT_EQ(50u, order.size());
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(OperationQueue, DestroyingCancelsOperationsNotStarted) {
  std::atomic<int> ran{0};
  {
    base::OperationQueue held(0);
    for (int i = 0; i < 5; ++i) held.addOperation([&] { ++ran; });
    EXPECT_EQ(5, base::RunLoop::main().activityCount());
  }
  EXPECT_EQ(0, ran.load());
  EXPECT_EQ(0, base::RunLoop::main().activityCount());
}
