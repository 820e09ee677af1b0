#include "sound/player.h"

#include "sound/playback.h"

namespace soundboard {

Player::Player(AudioStreamFactory& streams, ThreadStarter startThread)
    : streams_(streams), worker_(std::move(startThread)) {}

Player::~Player() { Stop(); }

void Player::Play(const std::vector<std::string>& paths, int32_t repeatCount) noexcept {
  Stop();
  if (repeatCount == 0) return;
  const int32_t passes = repeatCount > 0 ? repeatCount : 0;  // 0: without end

  try {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
      if (!path.empty()) files.push_back(path);
    }
    if (files.empty()) return;

    auto playback = std::make_shared<Playback>(streams_, std::move(files), passes);
    // Handed over before it starts: should that fail, nothing has sounded.
    worker_.Hand(playback);
    current_ = std::move(playback);
    current_->Start();
  } catch (...) {
    // No memory or no worker thread to be had: nothing plays.
    Stop();
  }
}

void Player::Pause() noexcept {
  if (!current_) return;
  try {
    current_->Pause();
  } catch (...) {
    // The stream may still sound; released, it is silent.
    Stop();
  }
}

void Player::Stop() noexcept {
  if (!current_) return;
  current_->Release();
  current_.reset();
}

}  // namespace soundboard
