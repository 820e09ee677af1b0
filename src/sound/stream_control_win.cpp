/*
 * Holds a stream's state under one mutex with two condition variables: the owner's Pause and
 * Release set the word, wake ToldWithin, then wait on silenced_ until the thread's EndSounding
 * clears mayBeSounding_. The thread advances the state through BeginSounding, EndSounding and
 * ReportEnd. One timed-out wait marks the thread abandoned, so later calls skip waiting.
 */
#include "sound/stream_control_win.h"

#include <mutex>

namespace soundboard {
namespace {

bool IsTold(StreamState state) { return state == StreamState::Paused || state == StreamState::Released; }

}  // namespace

StreamControl::StreamControl(std::chrono::milliseconds silencedWithin) : silencedWithin_(silencedWithin) {}

void StreamControl::Pause() { Tell(StreamState::Paused); }

void StreamControl::Release() { Tell(StreamState::Released); }

void StreamControl::Tell(StreamState word) {
  std::unique_lock lock(mutex_);
  // Release overrides any state, while a Pause after Ended, Paused or Released leaves it as it is.
  if (word == StreamState::Released || state_ == StreamState::Starting || state_ == StreamState::Sounding ||
      state_ == StreamState::Finishing) {
    state_ = word;
  }
  told_.notify_all();
  if (abandoned_) return;
  // Returns at once when BeginSounding never returned true or EndSounding has already run.
  if (!silenced_.wait_for(lock, silencedWithin_, [this] { return !mayBeSounding_; })) abandoned_ = true;
}

bool StreamControl::BeginSounding() {
  std::lock_guard lock(mutex_);
  if (state_ != StreamState::Starting) return false;
  state_ = StreamState::Sounding;
  mayBeSounding_ = true;
  return true;
}

void StreamControl::EndSounding() {
  {
    std::lock_guard lock(mutex_);
    mayBeSounding_ = false;
    if (state_ == StreamState::Sounding) state_ = StreamState::Finishing;
  }
  silenced_.notify_all();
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
  // onEnd runs under the lock, so a concurrent Pause or Release waits until it returns.
  if (state_ != StreamState::Starting && state_ != StreamState::Finishing) return;
  state_ = StreamState::Ended;
  onEnd();
}

}  // namespace soundboard
