#include "sound/stream_control_win.h"

#include <mutex>

#include "sound/wasapi_output_win.h"

namespace soundboard {

void StreamControl::Pause() {
  {
    std::lock_guard lock(mutex_);
    if (state_ == StreamState::Sounding) device_->Stop();
    if (state_ == StreamState::Starting || state_ == StreamState::Sounding ||
        state_ == StreamState::Finishing) {
      state_ = StreamState::Paused;
    }
  }
  wake.Set();
}

void StreamControl::Release() {
  {
    std::lock_guard lock(mutex_);
    if (state_ == StreamState::Sounding) device_->Stop();
    state_ = StreamState::Released;
  }
  wake.Set();
}

bool StreamControl::StartSounding(WasapiOutput& output) {
  std::lock_guard lock(mutex_);
  if (state_ != StreamState::Starting || !output.Start()) return false;
  device_ = &output;
  state_ = StreamState::Sounding;
  return true;
}

void StreamControl::StopSounding() {
  std::lock_guard lock(mutex_);
  device_ = nullptr;
  if (state_ == StreamState::Sounding) state_ = StreamState::Finishing;
}

StreamState StreamControl::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

bool StreamControl::Told() const {
  const StreamState state = State();
  return state == StreamState::Paused || state == StreamState::Released;
}

void StreamControl::ReportEnd(const EndOfFileCallback& onEnd) {
  std::lock_guard lock(mutex_);
  if (state_ != StreamState::Starting && state_ != StreamState::Finishing) return;
  state_ = StreamState::Ended;
  onEnd();
}

}  // namespace soundboard
