/*
 * Passes each call straight to the blocking queue; Take unwraps Pop's result, relying on the queue
 * never being closed.
 */
#include "sound/playback_events.h"

namespace soundboard {

void PlaybackEvents::Push(PlaybackEvent event) noexcept {
  // Stops the build should the queue's push ever be able to throw, which under noexcept would end
  // the program.
  static_assert(noexcept(queue_.Push(event)));
  queue_.Push(event);
}

PlaybackEvent PlaybackEvents::Take() { return *queue_.Pop(); }

std::optional<PlaybackEvent> PlaybackEvents::TakeUntil(std::chrono::steady_clock::time_point deadline) {
  return queue_.PopUntil(deadline);
}

}  // namespace soundboard
