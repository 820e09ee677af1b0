#include "sound/playback_events.h"

namespace soundboard {

void PlaybackEvents::Push(PlaybackEvent event) noexcept {
  {
    std::lock_guard lock(mutex);
    if (event == PlaybackEvent::EndWorker && !endWorkerAt) endWorkerAt = pushed;
    ++pushed;
  }
  count.release();
}

PlaybackEvent PlaybackEvents::Take() {
  count.acquire();
  return PopOldest();
}

std::optional<PlaybackEvent> PlaybackEvents::TakeUntil(
    std::chrono::steady_clock::time_point deadline) {
  if (!count.try_acquire_until(deadline)) return std::nullopt;
  return PopOldest();
}

// Only after the semaphore was acquired: the list then holds an event for us.
PlaybackEvent PlaybackEvents::PopOldest() {
  std::lock_guard lock(mutex);
  const uint64_t event = taken++;
  return endWorkerAt && event >= *endWorkerAt ? PlaybackEvent::EndWorker : PlaybackEvent::EndOfFile;
}

}  // namespace soundboard
