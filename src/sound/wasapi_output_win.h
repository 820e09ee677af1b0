#pragma once
// Shared-mode output on the system's default render device, fed on a timer:
// its owner wakes now and then, asks once how much room the device's buffer
// has and fills it in one write. The buffer holds a few hundred
// milliseconds, so a few wake-ups a second keep it from running dry.
// Every call, the constructor's and the destructor's included, is made on a
// thread in the multithreaded COM apartment, one at a time: the thread that
// opened it, or the one it was handed on to (HandOn). No other thread calls
// it, not even to stop it: a call on an audio client may block while the
// device is being reconfigured, and only the thread that owns the output may
// wait for it (see stream_control_win.h).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sound/audio_output_error_win.h"
#include "sound/sound_decoder_win.h"

struct IMMDeviceEnumerator;

namespace soundboard {

class WasapiOutput;

// An output, or the call that failed to open it.
struct OpenedOutput {
  std::unique_ptr<WasapiOutput> output;
  AudioOutputError error{};  // when output is nullptr
};

class WasapiOutput {
 public:
  // How long a device handed on waits for the next stream to take it: in a
  // storm of clicks the next stream comes within milliseconds. Kept longer, a
  // device would cost as much as one that plays: under Wine its driver thread
  // asks the sound server for the time a hundred times a second even while
  // the device is stopped.
  static constexpr std::chrono::milliseconds kHandedOnFor{50};

  // Devices handed on at once: a stream that opened its own device, the one
  // before it handed on coming a moment too late, may be cut off before the
  // next stream takes that one. More than two would not be taken in time.
  static constexpr size_t kHandedOnAtMost = 2;

  // Opens the default render device for format, or takes over the one
  // handed on for that format (HandOn) when it still answers and is still
  // the default render device. No output when there is no device or it
  // refuses the format; the error says which call failed.
  static OpenedOutput Open(const PcmFormat& format);

  // Stops output, drops what it holds and offers it for waitForTaker to the
  // next Open of its format; released when none takes it by then, or at
  // once when kHandedOnAtMost newer ones are handed on meanwhile. Returns
  // once it is taken or released. The next stream starts afresh: what the
  // output recorded as its failure does not go with it.
  //
  // Why: a stream cut off by the next sound hands its device on rather than
  // release it and have the next one open another. Under Wine each audio
  // client that is opened keeps a few bytes of the heap of Wine's own C
  // library for good (its channel volumes), and those, strewn among the
  // heap's blocks, keep it from shrinking back: a storm of clicks would grow
  // the program for good.
  // Releasing a client also takes longer than all the rest of a stream's end.
  static void HandOn(std::unique_ptr<WasapiOutput> output, std::chrono::milliseconds waitForTaker = kHandedOnFor);

  // Tests only: how many devices handed on wait to be taken now.
  static size_t HandedOnWaitingForTests();

  // Stops the device, drops what it still holds and releases it.
  ~WasapiOutput();
  WasapiOutput(const WasapiOutput&) = delete;
  WasapiOutput& operator=(const WasapiOutput&) = delete;

  uint32_t PeriodMilliseconds() const { return periodMs_; }

  // Frames written and not yet played; -1 when the device has failed. A
  // device that goes away while it plays fails so: under Wine, once the
  // sound server's sink is removed, GetCurrentPadding, GetBuffer, Stop and
  // Reset answer AUDCLNT_E_DEVICE_INVALIDATED, and Open finds no device
  // (Initialize answers AUDCLNT_E_ENDPOINT_CREATE_FAILED) until there is a
  // sink again.
  int64_t QueuedFrames();

  // Frames the device's buffer holds, played or not.
  uint32_t BufferFrames() const { return bufferFrames_; }

  // Writes frames frames of pcm, no more than the buffer has room for (what
  // QueuedFrames leaves of BufferFrames). False when the device failed.
  bool Write(const uint8_t* pcm, size_t frames);

  bool Start();
  void Stop();
  // Drops what a stopped device still holds.
  void Reset();

  // The first call of QueuedFrames, Write or Start that failed, if any.
  const std::optional<AudioOutputError>& Failure() const { return failure_; }

 private:
  struct Interfaces;
  WasapiOutput(std::unique_ptr<Interfaces> com, std::wstring deviceId, const PcmFormat& format,
               uint32_t bufferFrames, uint32_t periodMs);
  static OpenedOutput OpenNew(const PcmFormat& format);
  // Whether the system's default render device is still the one this output
  // plays on: the device's ID against the default endpoint's.
  bool OnTheDefaultDevice() const;
  // Keeps the first failure for Failure().
  bool Succeeded(AudioOutputStep step, HRESULT result);

  std::unique_ptr<Interfaces> com_;
  std::wstring deviceId_;  // empty when the device would not say
  PcmFormat format_;
  uint32_t bytesPerFrame_;
  uint32_t bufferFrames_;
  uint32_t periodMs_;
  std::optional<AudioOutputError> failure_;
};

// Tests only: makes the device enumerator that each output opened afresh
// starts from, in place of the system's (CoCreateInstance of
// MMDeviceEnumerator), so that a test can stand in for the devices: one whose
// calls hang, one that goes away, a default device that changes. nullptr, the
// program's case: the system's.
using DeviceEnumeratorMaker = HRESULT (*)(IMMDeviceEnumerator** enumerator);
void SetDeviceEnumeratorMakerForTests(DeviceEnumeratorMaker make);

}  // namespace soundboard
