#pragma once
// What a stream object (the owner) and its thread share: the stream's state,
// which the thread waits on. The thread may outlive the object: the owner
// tells it to fall silent and goes on while the thread releases the device,
// the codec and the file (under Wine, releasing an audio client alone takes
// 10 to 15 ms).
//
// Only the thread calls the output device; the owner never does, not even
// to stop it, and no lock is held across a call on it. On Windows a call on
// an audio client can block while the device is being reconfigured or a
// Bluetooth headset reconnects: that must hold up the stream's own thread
// only, never the window's. (mpv and miniaudio make every call on an audio
// client from the one thread that owns it in the same way.)

#include <windows.h>

#include <chrono>

#include "sound/audio_stream.h"
#include "sound/sync.h"

namespace soundboard {

// The life of a stream:
//
//   Starting  --thread is about to start the device--->  Sounding
//   Sounding  --thread stops feeding (ended, failed)-->  Finishing
//   Starting, Finishing  --thread reports the end----->  Ended
//   Starting, Sounding, Finishing  --owner's Pause---->  Paused
//   any  --owner's Release---------------------------->  Released
//
// Paused, Released and Ended are final but for a Release; the end is
// reported only from Starting or Finishing, so never after a Pause or a
// Release, and at most once. Apart from the state, the device may sound from
// the moment the thread starts it until the thread has stopped it again; a
// Pause or a Release in between waits, for a while, until it has.
enum class StreamState {
  Starting,   // the thread finds the sound, opens the device, writes the first sound
  Sounding,   // the device plays and the thread feeds it
  Finishing,  // the thread has stopped feeding by itself and releases what it made
  Ended,      // the end has been reported
  Paused,     // silent for good; the thread stops feeding
  Released,   // silent, its queued sound dropped; the thread stops feeding
};

class StreamControl {
 public:
  // How long the owner waits for the thread to stop a sounding device: a
  // thread that answers has stopped it long before, even on a busy machine.
  // One that has not is stuck in a call on the device; the owner goes on
  // without it.
  static constexpr std::chrono::milliseconds kSilencedWithin{50};

  explicit StreamControl(std::chrono::milliseconds silencedWithin = kSilencedWithin);

  // The owner's side. Each tells the thread and waits, no longer than
  // silencedWithin, until the device the thread may have started is silent.
  // A thread that has not answered in time is abandoned: no later call waits
  // for it again. It goes on by itself once its call returns, stops the
  // device, and releases what it made; the owner frees nothing of it.
  void Pause();
  void Release();

  // The thread's side. BeginSounding is called just before the thread
  // starts the device: false, and the device must not start, when the owner
  // has paused or released the stream. Once it has returned true, the thread
  // calls EndSounding as soon as the device is silent again (stopped, or not
  // started after all), whatever made feeding end.
  bool BeginSounding();
  void EndSounding();
  StreamState State() const;
  // Whether the owner has paused or released the stream.
  bool Told() const;
  // Waits for milliseconds, or less when the owner pauses or releases the
  // stream meanwhile; whether the owner has.
  bool ToldWithin(DWORD milliseconds) const;
  // Reports the end (onEnd) unless the owner has paused or released the
  // stream; the state is Ended or what the owner made it afterwards.
  void ReportEnd(const EndOfFileCallback& onEnd);

 private:
  // Sets the owner's word and waits for the device to be silent.
  void Tell(StreamState word);

  const std::chrono::milliseconds silencedWithin_;
  mutable Mutex mutex_;
  mutable ConditionVariable told_;  // the owner has paused or released the stream
  ConditionVariable silenced_;      // the device is silent again
  StreamState state_ = StreamState::Starting;
  bool mayBeSounding_ = false;  // from BeginSounding to EndSounding
  bool abandoned_ = false;      // the thread did not answer in time once
};

}  // namespace soundboard
