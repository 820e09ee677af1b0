#include "sound/audio_output_error_win.h"

#include <audioclient.h>
#include <mmdeviceapi.h>

#include <cstdio>

namespace soundboard {
namespace {

const char* StepName(AudioOutputStep step) {
  switch (step) {
    case AudioOutputStep::DeviceEnumerator: return "device enumerator";
    case AudioOutputStep::DefaultDevice: return "default device";
    case AudioOutputStep::Activate: return "activate";
    case AudioOutputStep::Initialize: return "initialize";
    case AudioOutputStep::BufferSize: return "buffer size";
    case AudioOutputStep::DevicePeriod: return "device period";
    case AudioOutputStep::RenderClient: return "render client";
    case AudioOutputStep::Start: return "start";
    case AudioOutputStep::Padding: return "padding";
    case AudioOutputStep::GetBuffer: return "get buffer";
    case AudioOutputStep::ReleaseBuffer: return "release buffer";
  }
  return "unknown step";
}

const char* FailureName(AudioOutputFailure failure) {
  switch (failure) {
    case AudioOutputFailure::NoDevice: return "no device";
    case AudioOutputFailure::FormatRefused: return "format refused";
    case AudioOutputFailure::DeviceInvalidated: return "device invalidated";
    case AudioOutputFailure::Other: return "other";
  }
  return "other";
}

// The steps that open the output; those after them use an opened device.
bool WhileOpening(AudioOutputStep step) { return step <= AudioOutputStep::RenderClient; }

}  // namespace

AudioOutputFailure ClassifyAudioOutputError(const AudioOutputError& error) {
  const HRESULT result = error.result;
  if (result == AUDCLNT_E_UNSUPPORTED_FORMAT) return AudioOutputFailure::FormatRefused;
  if (!WhileOpening(error.step)) {
    return result == AUDCLNT_E_DEVICE_INVALIDATED ? AudioOutputFailure::DeviceInvalidated
                                                 : AudioOutputFailure::Other;
  }
  // Windows answers E_NOTFOUND when there is no default device, and
  // AUDCLNT_E_DEVICE_INVALIDATED when it goes while the output opens; Wine
  // finds a device and fails to make its stream
  // (AUDCLNT_E_ENDPOINT_CREATE_FAILED) when the sound server has no sink.
  if (result == E_NOTFOUND || result == AUDCLNT_E_DEVICE_INVALIDATED ||
      result == AUDCLNT_E_ENDPOINT_CREATE_FAILED || result == AUDCLNT_E_SERVICE_NOT_RUNNING) {
    return AudioOutputFailure::NoDevice;
  }
  return AudioOutputFailure::Other;
}

std::string DescribeAudioOutputError(const AudioOutputError& error) {
  char text[128];
  std::snprintf(text, sizeof text, "%s failed with 0x%08lX (%s)", StepName(error.step),
                static_cast<unsigned long>(error.result), FailureName(ClassifyAudioOutputError(error)));
  return text;
}

}  // namespace soundboard
