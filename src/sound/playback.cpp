#include "sound/playback.h"

#include <algorithm>
#include <utility>

namespace soundboard {
namespace {

// The shortest time an endless playback takes for one pass over its files.
// A file that sounds at all lasts at least one MP3 frame (24 ms at the
// least), so a pass that holds any sound is never held back; a pass whose
// files all fail at once would otherwise start again and again at full speed.
constexpr std::chrono::milliseconds kShortestEndlessPass{20};

}  // namespace

Playback::Playback(AudioStreamFactory& streams, std::vector<std::string> files, int32_t passesLeft)
    : streams_(streams), files_(std::move(files)), passesLeft_(passesLeft) {}

// The stream's threads push into `events_`, which goes before `stream_` would.
Playback::~Playback() { stream_.reset(); }

void Playback::Release() {
  std::unique_ptr<AudioStream> stream;
  {
    std::lock_guard lock(mutex_);
    released_ = true;
    stream = std::move(stream_);
  }
  // The worker ends its work while the stream falls silent. The stream's
  // threads may push one last end of file meanwhile; the worker, which sees
  // `released_`, drops it.
  events_.Push(PlaybackEvent::EndWorker);
  stream.reset();
  // A worker that does not answer in time (its thread held up) is not waited
  // for: it holds a share of the playback and lets go of it when it is done.
  std::unique_lock lock(mutex_);
  workEndedChanged_.wait_for(lock, kWorkerAnswersWithin, [this] { return workEnded_; });
}

void Playback::Start() {
  std::lock_guard lock(mutex_);
  passStarted_ = Clock::now();
  StartFile();
}

void Playback::Pause() {
  std::lock_guard lock(mutex_);
  if (state_ != PlaybackState::Playing) return;
  stream_->Pause();
  state_ = PlaybackState::Paused;
}

// Holds `mutex_`. A file that cannot be opened counts as a file that has
// ended: its end of file is queued at once and the state stays Stopped.
void Playback::StartFile() {
  std::unique_ptr<AudioStream> opened;
  try {
    opened = streams_.Open(files_[cursor_], [queue = &events_] { queue->Push(PlaybackEvent::EndOfFile); });
  } catch (...) {
    // Out of threads or memory for this file, or any other failure: it fails
    // like a missing one, rather than ending the program from the worker's
    // thread or reaching the window's message handling from Play.
  }
  if (!opened) {
    events_.Push(PlaybackEvent::EndOfFile);
    return;
  }
  stream_ = std::move(opened);
  openedThisPass_ = true;
  state_ = PlaybackState::Playing;
}

// Holds `mutex_`. Moves the cursor past the file that ended and tells when the
// file now at the cursor may start, or nullopt when the playback is finished.
//
// An endless playback ends when a whole pass opened none of its files (all
// missing, say): every later pass would fail the same way, forever. And it
// starts a new pass no sooner than kShortestEndlessPass after the last one
// began, so files that open but fail at once (no sound in them) cost a few
// attempts a second instead of a core.
std::optional<Playback::Clock::time_point> Playback::MoveToNextFile() {
  const Clock::time_point now = Clock::now();
  if (++cursor_ < files_.size()) return now;
  cursor_ = 0;
  if (passesLeft_ > 0) {
    if (--passesLeft_ == 0) return std::nullopt;
    return now;
  }
  if (!openedThisPass_) return std::nullopt;
  openedThisPass_ = false;
  passStarted_ = std::max(now, passStarted_ + kShortestEndlessPass);
  return passStarted_;
}

void Playback::Work() {
  HandleEvents();
  {
    std::lock_guard lock(mutex_);
    workEnded_ = true;
  }
  workEndedChanged_.notify_all();
}

void Playback::HandleEvents() {
  while (events_.Take() == PlaybackEvent::EndOfFile) {
    std::unique_lock lock(mutex_);
    if (released_) return;
    // An end of file that raced with Pause: the playback stays held.
    if (state_ == PlaybackState::Paused) continue;

    stream_.reset();
    state_ = PlaybackState::Stopped;
    const std::optional<Clock::time_point> startAt = MoveToNextFile();
    if (!startAt) return;  // finished: the playback stays in Stopped until released
    if (*startAt > Clock::now()) {
      lock.unlock();
      // No stream is open, so the only event that can come now is EndWorker.
      if (events_.TakeUntil(*startAt)) return;
      lock.lock();
      if (released_) return;
    }
    StartFile();
  }
}

}  // namespace soundboard
