#include "sound/playback_worker.h"

#include <utility>

#include "sound/playback.h"

namespace soundboard {

PlaybackWorker::PlaybackWorker(ThreadStarter startThread) : startThread_(std::move(startThread)) {}

PlaybackWorker::~PlaybackWorker() {
  waiting_.Close();
  if (thread_.joinable()) thread_.join();
}

// The thread comes first: should it fail to start, nothing was queued.
void PlaybackWorker::Hand(std::shared_ptr<Playback> playback) {
  if (!thread_.joinable()) thread_ = startThread_([this] { Run(); });
  waiting_.Push(std::move(playback));
}

// Ends once the queue is closed and every playback handed over has been
// worked.
void PlaybackWorker::Run() {
  while (std::optional<std::shared_ptr<Playback>> playback = waiting_.Pop()) {
    (*playback)->Work();
    playback.reset();  // may be the last share: the playback goes here
  }
}

}  // namespace soundboard
