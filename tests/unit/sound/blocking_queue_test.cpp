// The queue between the sound code's threads: items come out in the order
// they went in, a waiting consumer wakes for each push and for the close, a
// deadline ends a wait empty-handed, and a close lets the items pushed before
// it be taken, then ends every wait.

#include "sound/blocking_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace soundboard {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Far longer than any wait below should take, even on a slow, busy machine.
constexpr auto kBound = 30s;

// Waits until done holds; false after the bound.
template <class Done>
bool WaitUntil(Done done) {
  const Clock::time_point deadline = Clock::now() + kBound;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(BlockingQueue, GivesItemsInTheOrderTheyWerePushed) {
  BlockingQueue<std::unique_ptr<int>> queue;  // items that can only be moved
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(queue.Push(std::make_unique<int>(i)));
  for (int i = 0; i < 5; ++i) {
    std::optional<std::unique_ptr<int>> item = i % 2 ? queue.Pop() : queue.PopUntil(Clock::now());
    ASSERT_TRUE(item && *item);
    EXPECT_EQ(**item, i);
  }
  EXPECT_FALSE(queue.PopUntil(Clock::now()).has_value());
}

TEST(BlockingQueue, APushWakesAWaitingPop) {
  BlockingQueue<int> queue;
  std::atomic<bool> waiting = false;
  std::thread pusher([&] {
    while (!waiting) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(20ms);  // likelier that the Pop waits by now
    queue.Push(1);
    std::this_thread::sleep_for(20ms);
    queue.Push(2);
  });
  waiting = true;
  EXPECT_EQ(queue.Pop(), 1);
  EXPECT_EQ(queue.PopUntil(Clock::now() + kBound), 2);
  pusher.join();
}

TEST(BlockingQueue, PopUntilReturnsEmptyOnceTheDeadlineHasPassed) {
  BlockingQueue<int> queue;
  for (const auto wait : {-1ms, 0ms, 30ms}) {
    const Clock::time_point deadline = Clock::now() + wait;
    EXPECT_EQ(queue.PopUntil(deadline), std::nullopt) << "wait " << wait.count() << " ms";
    EXPECT_GE(Clock::now(), deadline) << "gave up before the deadline, wait " << wait.count() << " ms";
  }
  queue.Push(7);
  EXPECT_EQ(queue.PopUntil(Clock::now() - 1ms), 7) << "an item waiting is taken even past the deadline";
}

TEST(BlockingQueue, ItemsPushedBeforeTheCloseAreStillTakenInOrder) {
  BlockingQueue<int> queue;
  queue.Push(1);
  queue.Push(2);
  queue.Close();
  EXPECT_FALSE(queue.Push(3)) << "a push after the close must be refused";
  queue.Close();  // again: nothing changes
  EXPECT_EQ(queue.Pop(), 1);
  EXPECT_EQ(queue.PopUntil(Clock::now() + kBound), 2);
  EXPECT_EQ(queue.Pop(), std::nullopt);
  EXPECT_EQ(queue.PopUntil(Clock::now() + std::chrono::hours(24)), std::nullopt) << "a closed queue made a Pop wait";
}

TEST(BlockingQueue, CloseWakesEveryWaiter) {
  constexpr int kPops = 3, kPopUntils = 3;
  // Shared with the waiters, which are left to themselves should the close
  // not wake them.
  auto queue = std::make_shared<BlockingQueue<int>>();
  auto started = std::make_shared<std::atomic<int>>(0);
  auto emptyHanded = std::make_shared<std::atomic<int>>(0);
  std::vector<std::thread> waiters;
  for (int i = 0; i < kPops + kPopUntils; ++i) {
    const bool withDeadline = i >= kPops;
    waiters.emplace_back([=] {
      ++*started;
      const std::optional<int> item =
          withDeadline ? queue->PopUntil(Clock::now() + std::chrono::hours(24)) : queue->Pop();
      if (!item) ++*emptyHanded;
    });
  }
  ASSERT_TRUE(WaitUntil([&] { return *started == kPops + kPopUntils; }));
  std::this_thread::sleep_for(20ms);  // likelier that all of them wait by now
  queue->Close();
  const bool woken = WaitUntil([&] { return *emptyHanded == kPops + kPopUntils; });
  for (std::thread& waiter : waiters) woken ? waiter.join() : waiter.detach();
  EXPECT_TRUE(woken) << *emptyHanded << " of " << kPops + kPopUntils << " waiters returned after the close";
}

// Several producers and consumers at once, closed once the producers are
// done: every item is taken exactly once, each producer's items in the order
// it pushed them, and every consumer ends.
TEST(BlockingQueue, EveryItemIsTakenOnceAcrossThreads) {
  constexpr int kProducers = 3, kConsumers = 3, kItemsEach = 2000;
  BlockingQueue<std::pair<int, int>> queue;  // {producer, sequence}
  std::vector<std::vector<std::pair<int, int>>> taken(kConsumers);
  std::vector<std::thread> consumers;
  for (int c = 0; c < kConsumers; ++c) {
    consumers.emplace_back([&, c] {
      while (std::optional<std::pair<int, int>> item = queue.Pop()) taken[c].push_back(*item);
    });
  }
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kItemsEach; ++i) EXPECT_TRUE(queue.Push({p, i}));
    });
  }
  for (std::thread& producer : producers) producer.join();
  queue.Close();
  for (std::thread& consumer : consumers) consumer.join();

  std::vector<std::vector<bool>> seen(kProducers, std::vector<bool>(kItemsEach, false));
  for (const auto& items : taken) {
    std::vector<int> lastOf(kProducers, -1);
    for (const auto& [producer, sequence] : items) {
      EXPECT_GT(sequence, lastOf[producer]) << "one consumer took producer " << producer << "'s items out of order";
      lastOf[producer] = sequence;
      EXPECT_FALSE(seen[producer][sequence]) << "taken twice: " << producer << "/" << sequence;
      seen[producer][sequence] = true;
    }
  }
  for (int p = 0; p < kProducers; ++p) {
    for (int i = 0; i < kItemsEach; ++i) ASSERT_TRUE(seen[p][i]) << "never taken: " << p << "/" << i;
  }
}

}  // namespace
}  // namespace soundboard
