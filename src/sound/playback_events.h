#pragma once
// The queue through which a playback's streams hand each end of a file to the
// playback's worker, and through which its release tells the worker to end.

#include <chrono>
#include <cstdint>
#include <optional>

#include "sound/blocking_queue.h"

namespace soundboard {

enum class PlaybackEvent {
  EndOfFile,  // the file at the cursor has ended, or failed
  EndWorker,  // the playback is being released: the worker ends
};

class PlaybackEvents {
 public:
  // Holds the queue's mutex only for the push itself, and nothing else: the
  // stream's threads call it, also while the user-interface thread destroys
  // that stream under the playback's own mutex. It allocates nothing and
  // cannot fail: a stream's thread has no one to hand a failure to, and a
  // lost EndWorker would leave the release waiting for the worker forever.
  // Events pushed after an EndWorker are taken as EndWorker too.
  void Push(PlaybackEvent event) noexcept;

  // Waits for the oldest event and takes it.
  PlaybackEvent Take();

  // As Take, but gives up at deadline: nullopt when no event came by then.
  std::optional<PlaybackEvent> TakeUntil(std::chrono::steady_clock::time_point deadline);

 private:
  // The list without its nodes, so that a push allocates nothing: events are
  // numbered in the order they came, and all are EndOfFile up to the first
  // EndWorker.
  class EventList {
   public:
    bool empty() const noexcept { return taken_ == pushed_; }
    PlaybackEvent front() const noexcept {
      return endWorkerAt_ && taken_ >= *endWorkerAt_ ? PlaybackEvent::EndWorker : PlaybackEvent::EndOfFile;
    }
    void push_back(PlaybackEvent event) noexcept {
      if (event == PlaybackEvent::EndWorker && !endWorkerAt_) endWorkerAt_ = pushed_;
      ++pushed_;
    }
    void pop_front() noexcept { ++taken_; }

   private:
    uint64_t pushed_ = 0;
    uint64_t taken_ = 0;
    std::optional<uint64_t> endWorkerAt_;
  };

  BlockingQueue<PlaybackEvent, EventList> queue_;  // never closed
};

}  // namespace soundboard
