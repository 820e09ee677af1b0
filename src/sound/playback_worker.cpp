#include "sound/playback_worker.h"

#include <utility>

#include "sound/playback.h"

namespace soundboard {

PlaybackWorker::PlaybackWorker(ThreadStarter startThread) : startThread(std::move(startThread)) {}

PlaybackWorker::~PlaybackWorker() {
  {
    std::lock_guard lock(mutex);
    ending = true;
  }
  handed.notify_one();
  if (thread.joinable()) thread.join();
}

void PlaybackWorker::Hand(std::shared_ptr<Playback> playback) {
  std::lock_guard lock(mutex);
  waiting.push_back(std::move(playback));
  if (!thread.joinable()) {
    try {
      thread = startThread([this] { Run(); });
    } catch (...) {
      waiting.pop_back();
      throw;
    }
  }
  handed.notify_one();
}

void PlaybackWorker::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    handed.wait(lock, [this] { return !waiting.empty() || ending; });
    if (waiting.empty()) return;  // ending, and every playback handed over has been worked
    std::shared_ptr<Playback> playback = std::move(waiting.front());
    waiting.pop_front();
    lock.unlock();
    playback->Work();
    playback.reset();  // may be the last share: the playback goes here
    lock.lock();
  }
}

}  // namespace soundboard
