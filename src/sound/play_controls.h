#pragma once
// What the window's handlers ask of the one Player: start a sound, or pause
// the one that plays. The Player is the only real one; tests record calls.

#include <cstdint>
#include <string>
#include <vector>

namespace soundboard {

class PlayControls {
 public:
  virtual void Play(const std::vector<std::string>& paths, int32_t repeatCount) = 0;
  virtual void Pause() = 0;

 protected:
  ~PlayControls() = default;
};

}  // namespace soundboard
