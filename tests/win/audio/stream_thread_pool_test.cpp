// The end of the streams' threads: it waits for jobs that end, and lets the
// program exit past a job stuck in a system call.

#include "sound/stream_thread_pool_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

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
