// The streams' threads: as many as there are jobs at once, but one kept once
// those end; and their end waits for jobs that end, and lets the program exit
// past a job stuck in a system call.

#include "sound/stream_thread_pool_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "process_usage.h"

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

// Waits until the process has at most that many threads; false after the
// bound. Each case waits so at its end until the threads of its pool are
// gone: the next one counts the threads of the process from the same start.
bool ThreadsFallTo(int most) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (ThreadsOfThisProcess() > most) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(10);
  }
  return true;
}

// Set by every job of a burst on the thread that runs it: a later job that
// finds it set runs on a thread the burst left, not on a new one.
thread_local bool tRanABurstJob = false;

// Runs jobsAtOnce jobs that each wait until all of them run, so each needs a
// thread of its own; returns once they have all ended. False when they did
// not all run at once, or did not end, within the bound.
bool RunAtOnce(StreamThreadPool& pool, int jobsAtOnce) {
  const std::shared_ptr<void> release = MakeEvent();
  auto running = std::make_shared<std::atomic<int>>(0);
  auto done = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < jobsAtOnce; ++i) {
    pool.Run([release, running, done] {
      tRanABurstJob = true;
      ++*running;
      WaitForSingleObject(release.get(), INFINITE);
      ++*done;
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (*running < jobsAtOnce && std::chrono::steady_clock::now() < deadline) Sleep(10);
  const bool allAtOnce = *running == jobsAtOnce;
  SetEvent(release.get());
  while (*done < jobsAtOnce && std::chrono::steady_clock::now() < deadline + kBound) Sleep(10);
  return allAtOnce && *done == jobsAtOnce;
}

// Quick clicks leave several streams releasing their devices at once, each
// on a thread of its own. Once they end, the threads beyond the first go, or
// every burst of clicks would leave the program bigger by what it happened
// to leave idle; the first stays, so that the next click starts no thread.
class StreamThreadPoolAfterABurst : public testing::TestWithParam<int> {};

TEST_P(StreamThreadPoolAfterABurst, KeepsOneIdleThreadForTheNextJob) {
  const int jobsAtOnce = GetParam();
  const int before = ThreadsOfThisProcess();
  ASSERT_GT(before, 0);
  auto pool = std::make_unique<StreamThreadPool>();
  ASSERT_TRUE(RunAtOnce(*pool, jobsAtOnce)) << "jobs waited for each other, or did not end";

  EXPECT_TRUE(ThreadsFallTo(before + 1)) << "still " << ThreadsOfThisProcess() - before
                                         << " threads after the jobs ended";
  // Long past the time an idle thread beyond the first waits: the first is
  // kept for good.
  Sleep(DWORD(3 * StreamThreadPool::kIdleTimeBeyondTheFirst.count()));
  EXPECT_EQ(ThreadsOfThisProcess(), before + 1);

  auto onAThreadOfTheBurst = std::make_shared<std::atomic<int>>(-1);
  pool->Run([onAThreadOfTheBurst] { *onAThreadOfTheBurst = tRanABurstJob; });
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (*onAThreadOfTheBurst < 0 && std::chrono::steady_clock::now() < deadline) Sleep(10);
  EXPECT_EQ(*onAThreadOfTheBurst, 1) << "the next job did not run on the thread kept";

  // The thread kept, and new ones, take the next burst too.
  EXPECT_TRUE(RunAtOnce(*pool, jobsAtOnce));

  pool.reset();
  EXPECT_TRUE(ThreadsFallTo(before)) << "threads outlived the pool";
}

// One thread; two, of which the second ends through its idle time alone; and
// more than a job's end leaves idle, so that most end with their jobs.
INSTANTIATE_TEST_SUITE_P(JobsAtOnce, StreamThreadPoolAfterABurst,
                         testing::Values(1, 2, int(StreamThreadPool::kIdleThreadsKept) + 8));

TEST(StreamThreadPool, EndsPastAJobStuckInASystemCall) {
  const int before = ThreadsOfThisProcess();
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
  EXPECT_TRUE(ThreadsFallTo(before)) << "the thread of the stuck job did not end";
}

TEST(StreamThreadPool, EndWaitsForJobsThatEnd) {
  const int before = ThreadsOfThisProcess();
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
  EXPECT_TRUE(ThreadsFallTo(before)) << "threads outlived the pool";
}

}  // namespace
}  // namespace soundboard
