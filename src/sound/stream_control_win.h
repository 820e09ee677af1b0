#pragma once
// What a stream object (the owner) and its thread share: the stream's state,
// which the thread waits on. The thread may outlive the object: the owner
// stops the device and goes on while the thread releases the device, the
// codec and the file (under Wine, releasing an audio client alone takes 10
// to 15 ms).

#include <windows.h>

#include "sound/audio_stream.h"
#include "sound/sync.h"

namespace soundboard {

class WasapiOutput;

// The life of a stream:
//
//   Starting  --thread starts the device------------->  Sounding
//   Sounding  --thread stops feeding (ended, failed)-->  Finishing
//   Starting, Finishing  --thread reports the end----->  Ended
//   Starting, Sounding, Finishing  --owner's Pause---->  Paused
//   any  --owner's Release---------------------------->  Released
//
// Only in Sounding does the owner reach the device: its Pause or Release
// stops it within the call. Paused, Released and Ended are final but for a
// Release; the end is reported only from Starting or Finishing, so never
// after a Pause or a Release, and at most once.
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
  // The owner's side.
  void Pause();
  void Release();

  // The thread's side. StartSounding starts the device and hands it to the
  // owner to stop; false, with the device not started, when the owner has
  // paused or released the stream, or the device will not start.
  bool StartSounding(WasapiOutput& output);
  // Takes the device out of the owner's reach: Sounding becomes Finishing.
  void StopSounding();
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
  // Held while the device starts, while the owner stops it and while the end
  // is reported, so that none of these cross.
  mutable Mutex mutex_;
  mutable ConditionVariable told_;  // the owner has paused or released the stream
  StreamState state_ = StreamState::Starting;
  WasapiOutput* device_ = nullptr;  // while Sounding
};

}  // namespace soundboard
