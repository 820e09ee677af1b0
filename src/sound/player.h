#pragma once
// The one playback service: every sound of the program goes through Play, and
// at most one playback is current, so two sounds never play at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_stream.h"
#include "sound/play_controls.h"
#include "sound/playback_worker.h"
#include "sound/thread_starter.h"

namespace soundboard {

class Playback;

// Play, Pause and Stop are called on the user-interface thread only, in any
// order and any number of times; none reports an error, and none throws:
// whatever fails inside (no memory, no thread to be had, a stream that
// throws) leaves nothing playing, as a file that cannot be played does, and
// the Player as usable as before.
class Player final : public PlayControls {
 public:
  explicit Player(AudioStreamFactory& streams, ThreadStarter startThread = StartStdThread);
  ~Player();  // Stop

  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Releases the current playback whatever the arguments (the sound stops, and
  // Play waits, a moment at most, until the worker has ended its work on it),
  // then plays the non-empty paths in order: repeatCount n > 0 passes over the
  // list, none for 0, without end for any negative value. Returns once the
  // first file is opened.
  void Play(const std::vector<std::string>& paths, int32_t repeatCount) noexcept override;

  // Holds the current playback if it is playing; there is no resume. Should
  // that fail, the playback is released, which silences it.
  void Pause() noexcept override;

  // Releases the current playback, if any.
  void Stop() noexcept;

 private:
  AudioStreamFactory& streams_;
  PlaybackWorker worker_;  // before `current_`: ends after the last playback is released
  std::shared_ptr<Playback> current_;
};

}  // namespace soundboard
