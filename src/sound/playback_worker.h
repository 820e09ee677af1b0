#pragma once
// The one thread that moves every playback of a Player from one file to the
// next. It starts with the first playback and lives as long as the Player:
// a thread started for each Play and waited for at its release cost the
// caller of Play about a millisecond under Wine, before the new sound could
// even begin to open.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "sound/thread_starter.h"

namespace soundboard {

class Playback;

// Playbacks are handed over in the order they were made, and the worker runs
// each one's Work until it returns: when the playback has finished, or at once
// once it is released. The worker holds a share of the playback meanwhile, so
// releasing one never waits for the worker.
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
  void Hand(std::shared_ptr<Playback> playback);

 private:
  void Run();

  const ThreadStarter startThread;
  std::mutex mutex;
  std::condition_variable handed;
  std::deque<std::shared_ptr<Playback>> waiting;
  bool ending = false;
  std::thread thread;  // not joinable until the first playback comes
};

}  // namespace soundboard
