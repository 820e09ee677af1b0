#include "sound/stream_thread_pool_win.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace soundboard {

struct StreamThreadPool::Shared {
  std::mutex mutex;
  std::condition_variable wake;   // a job came, or the pool ends
  std::condition_variable ended;  // a thread has left Work
  std::deque<std::function<void()>> jobs;
  size_t idle = 0;
  size_t working = 0;  // threads in Work
  bool ending = false;
};

StreamThreadPool::StreamThreadPool(std::chrono::milliseconds waitAtEnd)
    : waitAtEnd_(waitAtEnd), shared_(std::make_shared<Shared>()) {}

StreamThreadPool::~StreamThreadPool() {
  std::unique_lock lock(shared_->mutex);
  shared_->ending = true;
  shared_->wake.notify_all();
  shared_->ended.wait_for(lock, waitAtEnd_, [this] { return shared_->working == 0; });
}

void StreamThreadPool::Run(std::function<void()> job) {
  std::lock_guard lock(shared_->mutex);
  shared_->jobs.push_back(std::move(job));
  // Every waiting job needs a thread of its own: a job can last a whole song.
  if (shared_->jobs.size() > shared_->idle) {
    try {
      std::thread(&StreamThreadPool::Work, shared_).detach();
    } catch (...) {
      shared_->jobs.pop_back();
      throw;
    }
    ++shared_->idle;  // counted as idle until it takes a job, like the others
    ++shared_->working;
  } else {
    shared_->wake.notify_one();
  }
}

// Touches nothing of the pool but `shared`, which it owns a share of: the
// pool may be gone by the time a stuck job returns.
void StreamThreadPool::Work(std::shared_ptr<Shared> shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    shared->wake.wait(lock, [&] { return !shared->jobs.empty() || shared->ending; });
    if (shared->jobs.empty()) break;  // ending, and nothing left to run
    std::function<void()> job = std::move(shared->jobs.front());
    shared->jobs.pop_front();
    --shared->idle;
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes before the thread counts as idle
    lock.lock();
    if (shared->idle >= kIdleThreadsKept) break;  // enough wait for the next streams
    ++shared->idle;
  }
  --shared->working;
  shared->ended.notify_all();
}

}  // namespace soundboard
