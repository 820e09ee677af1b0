#pragma once
// The one thread that moves every playback of a Player from one file to the
// next. It starts with the first playback and lives as long as the Player:
// starting a thread for each Play and waiting for it to end at its release
// cost the caller of Play about a millisecond under Wine, before the new
// sound could even begin to open.

#include <memory>
#include <thread>

#include "sound/blocking_queue.h"
#include "sound/thread_starter.h"

namespace soundboard {

class Playback;

// Playbacks are handed over in the order they were made, and the worker runs
// each one's Work until it returns: when the playback has finished, or once it
// is released (which waits for that). Each playback thus has one worker
// thread, the same for all, and a Play neither starts nor ends a thread. The
// worker holds a share of the playback while it works on it: Work still
// signals the end of its work after Release, woken by that, may have returned.
class PlaybackWorker {
 public:
  explicit PlaybackWorker(ThreadStarter startThread);

  // Lets the playbacks handed over so far return from Work (the owner
  // releases them first), then waits for the thread to end.
  ~PlaybackWorker();

  PlaybackWorker(const PlaybackWorker&) = delete;
  PlaybackWorker& operator=(const PlaybackWorker&) = delete;

  // Starts the thread should it not run yet. Throws what startThread throws
  // when it cannot, or std::bad_alloc; the playback is then not taken.
  // Called on one thread only, the one that destroys the worker.
  void Hand(std::shared_ptr<Playback> playback);

 private:
  void Run();

  const ThreadStarter startThread_;
  BlockingQueue<std::shared_ptr<Playback>> waiting_;  // closed at the end
  std::thread thread_;  // not joinable until the first playback comes
};

}  // namespace soundboard
