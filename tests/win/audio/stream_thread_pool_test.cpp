// The streams' threads: as many as there are jobs at once, but only a few
// kept once those end; and their end waits for jobs that end, and lets the
// program exit past a job stuck in a system call.

#include "sound/stream_thread_pool_win.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace soundboard {
namespace {

constexpr std::chrono::seconds kBound{30};

// A manual-reset event, closed when the last holder lets go of it.
std::shared_ptr<void> MakeEvent() {
  return std::shared_ptr<void>(CreateEventA(nullptr, TRUE, FALSE, nullptr), CloseHandle);
}

// Destroys the pool on a thread of its own; true when that returned within
// the bound. A destruction that hangs is left to itself.
bool EndsWithinBound(std::unique_ptr<StreamThreadPool> pool) {
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread ending([pool = std::move(pool), ended]() mutable {
    pool.reset();
    *ended = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!*ended && std::chrono::steady_clock::now() < deadline) Sleep(10);
  if (!*ended) {
    ending.detach();
    return false;
  }
  ending.join();
  return true;
}

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// Waits until the process has at most that many threads; false after the
// bound.
bool ThreadsFallTo(int most) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (ThreadsOfThisProcess() > most) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(10);
  }
  return true;
}

// Quick clicks leave several streams releasing their devices at once, each
// on a thread of its own; the threads beyond a few idle ones must go once
// those jobs end, or every burst of clicks leaves the program bigger.
TEST(StreamThreadPool, KeepsOnlyAFewIdleThreadsAfterABurst) {
  constexpr int kJobsAtOnce = 10;
  static_assert(kJobsAtOnce > StreamThreadPool::kIdleThreadsKept + 2);
  const int before = ThreadsOfThisProcess();
  ASSERT_GT(before, 0);
  StreamThreadPool pool;
  const std::shared_ptr<void> release = MakeEvent();
  auto running = std::make_shared<std::atomic<int>>(0);
  auto done = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < kJobsAtOnce; ++i) {
    pool.Run([release, running, done] {
      ++*running;
      WaitForSingleObject(release.get(), INFINITE);
      ++*done;
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (*running < kJobsAtOnce && std::chrono::steady_clock::now() < deadline) Sleep(10);
  ASSERT_EQ(*running, kJobsAtOnce) << "jobs waited for each other";

  SetEvent(release.get());
  EXPECT_TRUE(ThreadsFallTo(before + int(StreamThreadPool::kIdleThreadsKept)))
      << "still " << ThreadsOfThisProcess() - before << " threads after the jobs ended";
  EXPECT_EQ(*done, kJobsAtOnce);

  // The threads kept, and new ones, still take jobs.
  auto later = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < kJobsAtOnce; ++i) pool.Run([later] { ++*later; });
  while (*later < kJobsAtOnce && std::chrono::steady_clock::now() < deadline + kBound) Sleep(10);
  EXPECT_EQ(*later, kJobsAtOnce);
}

TEST(StreamThreadPool, EndsPastAJobStuckInASystemCall) {
  auto pool = std::make_unique<StreamThreadPool>();
  // Owned by the job, as everything a stream's job uses: it outlives the pool.
  const std::shared_ptr<void> release = MakeEvent();
  auto returned = std::make_shared<std::atomic<bool>>(false);
  auto started = std::make_shared<std::atomic<bool>>(false);
  pool->Run([release, returned, started] {
    *started = true;
    WaitForSingleObject(release.get(), INFINITE);
    *returned = true;
  });
  // A second thread, idle, which the end must not hold up either.
  pool->Run([] {});
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!*started && std::chrono::steady_clock::now() < deadline) Sleep(10);
  ASSERT_TRUE(*started);

  EXPECT_TRUE(EndsWithinBound(std::move(pool))) << "the end waits for a stuck job without limit";

  // The job comes back after the pool has gone: its thread must end without
  // touching the pool.
  SetEvent(release.get());
  while (!*returned && std::chrono::steady_clock::now() < deadline + kBound) Sleep(10);
  EXPECT_TRUE(*returned);
}

TEST(StreamThreadPool, EndWaitsForJobsThatEnd) {
  // A limit far beyond the test's bound: the job ends long before it.
  auto pool = std::make_unique<StreamThreadPool>(std::chrono::minutes(10));
  const std::shared_ptr<void> release = MakeEvent();
  auto done = std::make_shared<std::atomic<bool>>(false);
  pool->Run([release, done] {
    WaitForSingleObject(release.get(), INFINITE);
    *done = true;
  });
  std::thread ender([&] { SetEvent(release.get()); });
  EXPECT_TRUE(EndsWithinBound(std::move(pool)));
  EXPECT_TRUE(*done) << "the end did not wait for a job that ended";
  ender.join();
}

}  // namespace
}  // namespace soundboard
