#pragma once
// Why the audio output failed: the call that failed and what it answered,
// and what kind of failure that is (no device, a format the device refuses,
// a device that went away while it played).

#include <windows.h>

#include <string>

namespace soundboard {

// The call to the system that failed, in the order the output makes them.
enum class AudioOutputStep {
  DeviceEnumerator,  // CoCreateInstance of the device enumerator
  DefaultDevice,     // IMMDeviceEnumerator::GetDefaultAudioEndpoint
  Activate,          // IMMDevice::Activate of the audio client
  Initialize,        // IAudioClient::Initialize with the sound's format
  BufferSize,        // IAudioClient::GetBufferSize (or a buffer of no frames)
  DevicePeriod,      // IAudioClient::GetDevicePeriod
  RenderClient,      // IAudioClient::GetService of the render client
  Start,             // IAudioClient::Start
  Padding,           // IAudioClient::GetCurrentPadding, while it plays
  GetBuffer,         // IAudioRenderClient::GetBuffer
  ReleaseBuffer,     // IAudioRenderClient::ReleaseBuffer
};

struct AudioOutputError {
  AudioOutputStep step;
  HRESULT result;
};

enum class AudioOutputFailure {
  NoDevice,           // no output device to be had when the output opened
  FormatRefused,      // the device does not take the sound's format
  DeviceInvalidated,  // the device went away after the output had opened it
  Other,
};

AudioOutputFailure ClassifyAudioOutputError(const AudioOutputError& error);

// "Initialize failed with 0x88890008 (format refused)": for a log line or a
// test's message.
std::string DescribeAudioOutputError(const AudioOutputError& error);

}  // namespace soundboard
