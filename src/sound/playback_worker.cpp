#include "sound/playback_worker.h"

#include <utility>

#include "sound/playback.h"

namespace soundboard {

PlaybackWorker::PlaybackWorker(ThreadStarter startThread) : startThread(std::move(startThread)) {}

PlaybackWorker::~PlaybackWorker() {
  waiting.Close();
  if (thread.joinable()) thread.join();
}

// The thread comes first: should it fail to start, nothing was queued.
void PlaybackWorker::Hand(std::shared_ptr<Playback> playback) {
  if (!thread.joinable()) thread = startThread([this] { Run(); });
  waiting.Push(std::move(playback));
}

// Ends once the queue is closed and every playback handed over has been
// worked.
void PlaybackWorker::Run() {
  while (std::optional<std::shared_ptr<Playback>> playback = waiting.Pop()) {
    (*playback)->Work();
    playback.reset();  // may be the last share: the playback goes here
  }
}

}  // namespace soundboard
