#include "sound/playback_events.h"

namespace soundboard {

void PlaybackEvents::Push(PlaybackEvent event) noexcept {
  static_assert(noexcept(queue.Push(event)));
  queue.Push(event);
}

PlaybackEvent PlaybackEvents::Take() { return *queue.Pop(); }

std::optional<PlaybackEvent> PlaybackEvents::TakeUntil(std::chrono::steady_clock::time_point deadline) {
  return queue.PopUntil(deadline);
}

}  // namespace soundboard
