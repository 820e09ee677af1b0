// The slim mutex and condition variable: one holder at a time, with
// std::lock_guard and std::unique_lock, among threads that meet at it all the
// time; waits that end when told, or at their deadline and not before.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/slim_sync_win.h"

namespace soundboard {
namespace {

TEST(SlimMutex, LetsOneThreadInAtATime) {
  SlimMutex mutex;
  int inside = 0, mostInside = 0;
  long long total = 0;
  constexpr int kThreads = 4, kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard lock(mutex);
        mostInside = std::max(mostInside, ++inside);
        const long long seen = total;
        std::this_thread::yield();  // another holder, were there one, would come in now
        total = seen + 1;           // and its update would be lost
        --inside;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mostInside, 1);
  EXPECT_EQ(total, kThreads * kRounds);
}

TEST(SlimMutex, TryLockFailsWhileAnotherThreadHoldsIt) {
  SlimMutex mutex;
  std::unique_lock held(mutex);
  bool tookIt = true;
  std::thread([&] { tookIt = mutex.try_lock(); }).join();
  EXPECT_FALSE(tookIt);
  held.unlock();
  std::thread([&] {
    tookIt = mutex.try_lock();
    if (tookIt) mutex.unlock();
  }).join();
  EXPECT_TRUE(tookIt);
}

TEST(SlimConditionVariable, AWaitEndsWhenTheOtherThreadSaysSo) {
  SlimMutex mutex;
  SlimConditionVariable changed;
  bool ready = false;
  std::thread teller([&] {
    std::lock_guard lock(mutex);
    ready = true;
    changed.notify_one();
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return ready; });
    EXPECT_TRUE(ready);
    EXPECT_TRUE(lock.owns_lock());
  }
  teller.join();
}

TEST(SlimConditionVariable, NotifyAllWakesEveryWaiter) {
  using Clock = std::chrono::steady_clock;
  SlimMutex mutex;
  SlimConditionVariable changed;
  bool go = false;
  int waiting = 0, wokenBeforeDeadline = 0;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 5; ++i) {
    waiters.emplace_back([&] {
      std::unique_lock lock(mutex);
      ++waiting;
      // Bounded, so that a waiter never woken fails the test instead of
      // holding it.
      const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
      changed.wait_until(lock, deadline, [&] { return go; });
      if (Clock::now() < deadline) ++wokenBeforeDeadline;
    });
  }
  // Once all five have counted themselves under the lock, all five wait: a
  // waiter lets go of the lock only inside its wait.
  for (int polls = 0; polls < 30000; ++polls) {
    {
      std::lock_guard lock(mutex);
      if (waiting == 5) break;
    }
    Sleep(1);
  }
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(waiting, 5);
    go = true;
  }
  changed.notify_all();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(wokenBeforeDeadline, 5);
}

// Deadlines in the past, at hand and ahead, when nothing is ever told: each
// wait says false, holds the lock again, and has not ended before its
// deadline.
TEST(SlimConditionVariable, AWaitNeverToldEndsAtItsDeadline) {
  SlimMutex mutex;
  SlimConditionVariable changed;
  using Clock = std::chrono::steady_clock;
  for (const auto offset : {std::chrono::milliseconds(-50), std::chrono::milliseconds(0),
                            std::chrono::milliseconds(1), std::chrono::milliseconds(30)}) {
    std::unique_lock lock(mutex);
    const Clock::time_point deadline = Clock::now() + offset;
    EXPECT_FALSE(changed.wait_until(lock, deadline, [] { return false; })) << offset.count();
    EXPECT_GE(Clock::now(), deadline) << offset.count();
    EXPECT_TRUE(lock.owns_lock());
  }
}

TEST(SlimConditionVariable, AWaitWhoseConditionHoldsReturnsAtOnce) {
  SlimMutex mutex;
  SlimConditionVariable changed;
  std::unique_lock lock(mutex);
  EXPECT_TRUE(changed.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::hours(1),
                                 [] { return true; }));
  changed.wait(lock, [] { return true; });
}

}  // namespace
}  // namespace soundboard
