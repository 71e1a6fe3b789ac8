/*
 * Tests the main run loop against a manual clock: timers, delayed performs, posts from other
 * threads, global-queue work, activity tokens, frame tickers and the limits of the run methods.
 * Each test gets a fresh manual clock at 100 seconds, so note records the time since start. At
 * teardown the loop must reach idle with no timer left scheduled, which is why tests invalidate
 * their repeating timers before returning. Real time matters only where other threads take part;
 * manual time moves only through runFor and frame advancement.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "base/DispatchQueue.h"
#include "base/RunLoop.h"
#include "fmt/format.h"

using base::RunLoop;
using base::Timer;

namespace {
class RunLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Starting at 100 keeps absolute dates such as fireDate apart from the offsets that note
    // prints, which subtract the same 100.
    clock = std::make_shared<base::ManualClock>(100.0);
    loop().setClock(clock);
  }
  void TearDown() override {
    // RunLoop::main() is shared by every test, so leftover work or a scheduled timer fails here
    // instead of leaking into the next test.
    EXPECT_TRUE(loop().runUntilIdle());
    EXPECT_EQ(0u, loop().timerCount()) << "a test left a timer scheduled";
  }
  static RunLoop& loop() { return RunLoop::main(); }
  // "name@seconds since start" for each event, in order.
  void note(const std::string& name) { events.push_back(fmt::format("{}@{:g}", name, loop().now() - 100.0)); }

  std::shared_ptr<base::ManualClock> clock;
  std::vector<std::string> events;
};
using Events = std::vector<std::string>;
}  // namespace

TEST_F(RunLoopTest, OneShotAndRepeatingTimersFireInTimeOrder) {
  // Over 3 seconds: e at 0.25, r at 1 and 2, o at 2.5, r at 3. Afterwards the one-shot is invalid
  // and the repeating timer's next date is 100 + 4 = 104.
  auto repeating = Timer::scheduled(1.0, true, [&](Timer&) { note("r"); });
  auto once = Timer::scheduled(2.5, false, [&](Timer&) { note("o"); });
  auto early = Timer::scheduled(0.25, false, [&](Timer&) { note("e"); });
  loop().runFor(3.0);
  EXPECT_EQ((Events{"e@0.25", "r@1", "r@2", "o@2.5", "r@3"}), events);
  EXPECT_FALSE(once->isValid());
  EXPECT_TRUE(repeating->isValid());
  EXPECT_DOUBLE_EQ(104.0, repeating->fireDate());
  repeating->invalidate();
  // Once invalidated, five more seconds add nothing to the five notes.
  loop().runFor(5.0);
  EXPECT_EQ(5u, events.size());
}

TEST_F(RunLoopTest, ManySmallStepsAndOneBigStepAgree) {
  int fired = 0;
  auto t = Timer::scheduled(0.1, true, [&](Timer&) { ++fired; });
  // Ten steps of 0.1 must give ten firings: accumulated floating-point steps must not miss the
  // firing due at the end of a step.
  for (int i = 0; i < 10; ++i) loop().runFor(0.1);
  EXPECT_EQ(10, fired);
  loop().runFor(1.0);
  EXPECT_EQ(20, fired);
  t->invalidate();
}

TEST_F(RunLoopTest, FireDateNowAndNever) {
  auto t = Timer::scheduled(10.0, true, [&](Timer&) { note("t"); });
  // kDistantFuture parks the timer: 100 seconds pass without a firing, yet the timer stays
  // scheduled.
  t->setFireDate(Timer::kDistantFuture);
  loop().runFor(100.0);
  EXPECT_TRUE(events.empty());
  // The clock is now 200 (100 at start plus runFor(100)), so the note reads t@100. The next firing
  // is 10 seconds later, at 210, written t@110.
  t->setFireDate(loop().now());
  loop().runOnce();
  EXPECT_EQ((Events{"t@100"}), events);
  loop().runFor(10.0);   // the schedule continues from the new fire date
  EXPECT_EQ((Events{"t@100", "t@110"}), events);
  t->fire();             // an extra firing keeps the schedule
  // fire() runs the callback at 210 without moving the schedule, so the date stays 210 + 10 = 220
  // and events now holds three notes.
  EXPECT_DOUBLE_EQ(220.0, t->fireDate());
  t->invalidate();
  t->setFireDate(loop().now());
  loop().runFor(1.0);
  EXPECT_EQ(3u, events.size());
}

TEST_F(RunLoopTest, TimerInvalidatedFromItsOwnCallbackOrAnother) {
  std::shared_ptr<Timer> victim;
  auto self = Timer::scheduled(1.0, true, [&](Timer& t) {
    note("self");
    t.invalidate();
    // Both timers are due at 1 and self fires first. victim, invalidated during the same pass,
    // must be skipped from then on.
    victim->invalidate();   // due at the same time, must not fire any more
  });
  victim = Timer::scheduled(1.0, true, [&](Timer&) { note("victim"); });
  loop().runFor(5.0);
  EXPECT_EQ((Events{"self@1"}), events);
}

TEST_F(RunLoopTest, PerformAfterZeroDelayRunsOnTheNextPassNotInsideTheCaller) {
  loop().post([&] {
    // A zero delay still defers the work: the first runOnce records only caller and the second
    // records delayed, both at time 0.
    loop().performAfterDelay(0.0, [&] { note("delayed"); });
    note("caller");
  });
  EXPECT_TRUE(loop().runOnce());
  EXPECT_EQ((Events{"caller@0"}), events);
  EXPECT_TRUE(loop().runOnce());
  EXPECT_EQ((Events{"caller@0", "delayed@0"}), events);

  loop().performAfterDelay(0.5, [&] { note("half"); });
  // 0.4 seconds stops short of the 0.5 delay. The further 0.2 crosses it, and the note shows the
  // due time 0.5, not the 0.6 the clock reached.
  loop().runFor(0.4);
  EXPECT_EQ(2u, events.size());
  loop().runFor(0.2);
  EXPECT_EQ("half@0.5", events.back());
}

TEST_F(RunLoopTest, CallbacksSeeTheirOwnFireTime) {
  auto chain = Timer::scheduled(0.3, false, [&](Timer&) { note("c"); });
  auto a = Timer::scheduled(0.1, false, [&](Timer&) {
    note("a");
    // Scheduled from a at 0.1, this is due at 0.15 and must run between a and b. Each note shows
    // its own fire time, while the clock ends at 100 + 1 = 101.
    loop().performAfterDelay(0.05, [&] { note("a+"); });
  });
  auto b = Timer::scheduled(0.2, false, [&](Timer&) { note("b"); });
  loop().runFor(1.0);
  EXPECT_EQ((Events{"a@0.1", "a+@0.15", "b@0.2", "c@0.3"}), events);
  EXPECT_DOUBLE_EQ(101.0, loop().now());
}

TEST_F(RunLoopTest, PostsFromOtherThreadsKeepTheirOrderAndRunOnTheLoopThread) {
  constexpr int kThreads = 4, kPosts = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offThread{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        loop().post([&, t, i] {
          if (!loop().isMainThread()) ++offThread;
          seen[t].push_back(i);
        });
      }
    });
  }
  for (auto& th : threads) th.join();
  // No timeout is given: the predicate holds once all 4 × 500 = 2000 tasks have run. Sorted
  // per-thread lists show that each thread's posts kept their order.
  EXPECT_TRUE(loop().runUntil([&] {
    size_t n = 0;
    for (auto& s : seen) n += s.size();
    return n == kThreads * kPosts;
  }));
  EXPECT_EQ(0, offThread.load());
  for (auto& s : seen) {
    ASSERT_EQ(static_cast<size_t>(kPosts), s.size());
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  }
}

TEST_F(RunLoopTest, RunUntilIdleWaitsForGlobalQueueWork) {
  std::promise<void> gate;
  std::string result;
  base::DispatchQueue::global().async([&, wait = gate.get_future().share()] {
    // The global job blocks until a main-loop task opens the gate. runUntilIdle must therefore
    // count the running global job as pending and then run the main-queue task it posts.
    wait.wait();   // opened by a main-loop task, after the loop started waiting
    base::DispatchQueue::main().async([&] { result = "done on main"; });
  });
  loop().post([&] { gate.set_value(); });
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ("done on main", result);
  EXPECT_DOUBLE_EQ(100.0, loop().now());   // waiting does not move manual time
}

// Jobs posted from several threads at once, some while every worker is busy, some while
// workers fall idle: none may be left waiting for a wake-up that never comes.
TEST_F(RunLoopTest, GlobalQueueRunsEveryJobPostedFromManyThreads) {
  // One job in seven, chosen by (i + t) % 7, yields. This varies the timing so workers are busy at
  // some moments and idle at others while 800 jobs arrive.
  constexpr int kThreads = 4, kJobs = 200;
  std::atomic<int> ran{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kJobs; ++i) {
        base::DispatchQueue::global().async([&, busy = (i + t) % 7 == 0] {
          if (busy) std::this_thread::yield();
          ran.fetch_add(1);
        });
      }
    });
  }
  for (auto& p : posters) p.join();
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ(kThreads * kJobs, ran.load());
  std::promise<void> done;   // and a worker still wakes for a lone job afterwards
  base::DispatchQueue::global().async([&] { done.set_value(); });
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ(std::future_status::ready, done.get_future().wait_for(std::chrono::seconds(0)));
}

TEST_F(RunLoopTest, ActivityTokensHoldOffIdleness) {
  auto token = loop().beginActivity();
  bool ran = false;
  // The token moves into the worker, so idleness depends on the worker's post and end() call.
  std::thread worker([&, t = std::move(token)]() mutable {
    loop().post([&] { ran = true; });
    t.end();
  });
  EXPECT_TRUE(loop().runUntilIdle());
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(0, loop().activityCount());
  auto stuck = loop().beginActivity();
  // stuck keeps an activity open, so runUntilIdle(0.05) returns false once its real-time limit
  // runs out.
  EXPECT_FALSE(loop().runUntilIdle(0.05));   // gives up after its real-time limit
}

TEST_F(RunLoopTest, RunUntilIdleAdvancesFramesOnlyWhileTickersHaveWork) {
  auto repeating = Timer::scheduled(1.0, true, [&](Timer&) { note("r"); });
  // A repeating timer alone is not pending work, so the call returns at once without moving the
  // clock.
  EXPECT_TRUE(loop().runUntilIdle());   // a repeating timer alone is idle
  EXPECT_DOUBLE_EQ(100.0, loop().now());

  int ticks = 0;
  double end = loop().now() + 0.5;   // an "animation" of half a second
  int id = loop().addTicker([&](double now) {
    ++ticks;
    // Returning false ends the ticker's work once now reaches end. runUntilIdle advances whole
    // frames until then, so it stops at end or less than one and a half frames later.
    return now < end;
  });
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_GE(loop().now(), end);
  EXPECT_LT(loop().now(), end + RunLoop::kFrameInterval * 1.5);
  // The 1.0-second run below expects about 60 ticks, so half a second gives about 30 frames; 31 is
  // allowed within one.
  EXPECT_NEAR(31, ticks, 1);
  EXPECT_TRUE(events.empty());   // no timer was due within the animation

  int before = ticks;
  // The ticker stays registered after its work ended, so runFor still calls it every frame, and
  // the timer due at 1 fires between frames.
  loop().runFor(1.0);            // frames keep coming while registered, timers in between
  EXPECT_NEAR(before + 60, ticks, 1);
  EXPECT_EQ((Events{"r@1"}), events);
  loop().removeTicker(id);
  repeating->invalidate();
}

TEST_F(RunLoopTest, RunUntilStopsAtItsTimeout) {
  // A predicate that never holds makes runUntil return false after 0.05 seconds. The second call
  // returns true on the third check of n.
  EXPECT_FALSE(loop().runUntil([] { return false; }, 0.05));
  int n = 0;
  EXPECT_TRUE(loop().runUntil([&] { return ++n == 3; }));
}

TEST_F(RunLoopTest, AThrowingTaskDoesNotLoseTheOthers) {
  // The exception must not stop runOnce from running the task posted after it.
  loop().post([] { throw std::runtime_error("boom"); });
  loop().post([&] { note("after"); });
  loop().runOnce();
  EXPECT_EQ((Events{"after@0"}), events);
}
