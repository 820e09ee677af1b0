#include "sound/stream_control_win.h"

#include <chrono>
#include <mutex>

#include "sound/wasapi_output_win.h"

namespace soundboard {
namespace {

bool IsTold(StreamState state) { return state == StreamState::Paused || state == StreamState::Released; }

}  // namespace

void StreamControl::Pause() {
  {
    std::lock_guard lock(mutex_);
    if (state_ == StreamState::Sounding) device_->Stop();
    if (state_ == StreamState::Starting || state_ == StreamState::Sounding ||
        state_ == StreamState::Finishing) {
      state_ = StreamState::Paused;
    }
  }
  told_.notify_all();
}

void StreamControl::Release() {
  {
    std::lock_guard lock(mutex_);
    if (state_ == StreamState::Sounding) device_->Stop();
    state_ = StreamState::Released;
  }
  told_.notify_all();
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

bool StreamControl::Told() const { return IsTold(State()); }

bool StreamControl::ToldWithin(DWORD milliseconds) const {
  std::unique_lock lock(mutex_);
  return told_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return IsTold(state_); });
}

void StreamControl::ReportEnd(const EndOfFileCallback& onEnd) {
  std::lock_guard lock(mutex_);
  if (state_ != StreamState::Starting && state_ != StreamState::Finishing) return;
  state_ = StreamState::Ended;
  onEnd();
}

}  // namespace soundboard
