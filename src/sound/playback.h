#pragma once
// One Play: a list of files played in order and a number of passes over it.
// The Player's worker (playback_worker.h) moves it from one file to the next.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sound/audio_stream.h"
#include "sound/playback_events.h"
#include "sound/sync.h"

namespace soundboard {

enum class PlaybackState {
  Stopped,  // no file sounding: not yet started, failed, between two files, or finished
  Playing,
  Paused,   // held for good: a paused playback never sounds again
};

// Threads: Start, Pause and Release run on the user-interface thread; the
// worker runs Work, which handles the end of each file; the stream's threads
// only push events. The user-interface thread and the worker change state
// and stream only under `mutex_`, so their changes never interleave; the
// stream's threads never take it, so destroying a stream under it cannot
// deadlock.
class Playback {
 public:
  // files: at least one, none empty. passesLeft: n > 0 passes, 0 without end.
  Playback(AudioStreamFactory& streams, std::vector<std::string> files, int32_t passesLeft);

  // Closes the stream, if any, should the playback not have been released.
  ~Playback();

  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Starts the file at the cursor; called once, right after construction.
  void Start();

  // Holds a playing playback; does nothing in any other state.
  void Pause();

  // How long Release waits for the worker to end its work on the playback.
  static constexpr std::chrono::milliseconds kWorkerAnswersWithin{50};

  // For good: the stream, if any, is closed (its queued sound dropped at
  // once), the worker is told to end its work on the playback, and Release
  // waits until it has, kWorkerAnswersWithin at most; no file starts after
  // it either way. Only for a playback handed to a worker
  // (PlaybackWorker::Hand), which holds a share of it while it works on it.
  void Release();

  // The worker's part: handles each end of a file until the playback has
  // finished or is released.
  void Work();

 private:
  using Clock = std::chrono::steady_clock;

  void HandleEvents();
  void StartFile();
  std::optional<Clock::time_point> MoveToNextFile();

  AudioStreamFactory& streams_;

  Mutex mutex_;  // guards every member below up to `events_`
  const std::vector<std::string> files_;
  size_t cursor_ = 0;
  int32_t passesLeft_;
  PlaybackState state_ = PlaybackState::Stopped;
  std::unique_ptr<AudioStream> stream_;
  bool released_ = false;
  bool workEnded_ = false;
  ConditionVariable workEndedChanged_;
  // Bookkeeping of an endless playback's current pass (see MoveToNextFile).
  bool openedThisPass_ = false;
  Clock::time_point passStarted_;

  PlaybackEvents events_;
};

}  // namespace soundboard
