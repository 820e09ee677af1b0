#include "sound/stream_thread_pool_win.h"

#include <mutex>
#include <optional>
#include <thread>

#include "sound/blocking_queue.h"
#include "sound/sync.h"

namespace soundboard {

struct StreamThreadPool::Shared {
  BlockingQueue<std::function<void()>> jobs;  // closed when the pool ends
  Mutex mutex;              // guards the counts below
  ConditionVariable ended;  // a thread has left Work
  // Threads waiting for a job that no job pushed yet is meant for: each job
  // pushed either takes one of them or starts a thread of its own. So the
  // threads that wait for a job are these and one for each job queued.
  size_t idle = 0;
  size_t working = 0;  // threads in Work
};

StreamThreadPool::StreamThreadPool(std::chrono::milliseconds waitAtEnd)
    : waitAtEnd_(waitAtEnd), shared_(std::make_shared<Shared>()) {}

StreamThreadPool::~StreamThreadPool() {
  shared_->jobs.Close();
  std::unique_lock lock(shared_->mutex);
  shared_->ended.wait_for(lock, waitAtEnd_, [this] { return shared_->working == 0; });
}

void StreamThreadPool::Run(std::function<void()> job) {
  std::lock_guard lock(shared_->mutex);
  // Every waiting job needs a thread of its own: a job can last a whole song.
  if (shared_->idle == 0) {
    std::thread(&StreamThreadPool::Work, shared_).detach();
    ++shared_->working;
    ++shared_->idle;  // counted as idle until a job is meant for it, like the others
  }
  shared_->jobs.Push(std::move(job));  // should it throw, the thread stays idle
  --shared_->idle;
}

// Touches nothing of the pool but `shared`, which it owns a share of: the
// pool may be gone by the time a stuck job returns.
void StreamThreadPool::Work(std::shared_ptr<Shared> shared) {
  // Ends once the pool has ended and no job is left to run.
  while (std::optional<std::function<void()>> job = NextJob(*shared)) {
    (*job)();
    job.reset();  // what the job holds goes before the thread counts as idle
    std::lock_guard lock(shared->mutex);
    if (shared->idle >= kIdleThreadsKept) break;  // enough wait for the next streams
    ++shared->idle;
  }
  std::lock_guard lock(shared->mutex);
  --shared->working;
  shared->ended.notify_all();
}

std::optional<std::function<void()>> StreamThreadPool::NextJob(Shared& shared) {
  using Clock = decltype(shared.jobs)::Clock;
  if (auto job = shared.jobs.PopUntil(Clock::now() + kIdleTimeBeyondTheFirst)) return job;
  {
    // Run pushes under this lock too: no job can come meant for this thread
    // while it decides.
    std::lock_guard lock(shared.mutex);
    if (shared.idle > 1) {
      --shared.idle;
      return std::nullopt;
    }
  }
  return shared.jobs.Pop();  // the one idle thread kept, or the pool has ended
}

}  // namespace soundboard
