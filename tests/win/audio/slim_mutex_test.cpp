// The slim mutex: one holder at a time, with std::lock_guard and
// std::unique_lock, among threads that meet at it all the time.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/slim_mutex_win.h"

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

}  // namespace
}  // namespace soundboard
