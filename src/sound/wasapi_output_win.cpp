#include "sound/wasapi_output_win.h"

#include <windows.h>
#include <mmsystem.h>  // left out by WIN32_LEAN_AND_MEAN
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "sound/sync.h"

namespace soundboard {
namespace {

// The device's buffer: enough for the feeding thread to wake a few times a
// second and still be early on a busy machine. Its length adds nothing to the
// time until the first sample (the sound starts as soon as one write is in)
// nor to a pause or a release (the device is stopped, not drained).
constexpr REFERENCE_TIME kBufferDuration = 250 * 10000;  // 250 ms in 100-ns units

// The program's one audio session: every stream joins it. A stream opened
// without a session of its own would be given a new session each time, and
// Wine keeps each of those until the process ends (some 400 bytes a sound).
constexpr GUID kProgramSession = {0x80ad949d, 0xfecb, 0x4b32, {0x9b, 0x55, 0x43, 0x81, 0x1b, 0xd2, 0xa0, 0x41}};

struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

// KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT: the format tag in the base GUID.
GUID Subformat(WORD formatTag) {
  return GUID{formatTag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
}

DWORD ChannelMask(WORD channels) {
  switch (channels) {
    case 1: return SPEAKER_FRONT_CENTER;
    case 2: return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    case 4: return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
    case 6:
      return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_FRONT_CENTER |
             SPEAKER_LOW_FREQUENCY | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
    case 8:
      return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_FRONT_CENTER |
             SPEAKER_LOW_FREQUENCY | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT |
             SPEAKER_SIDE_LEFT | SPEAKER_SIDE_RIGHT;
    default: return 0;
  }
}

// A plain WAVEFORMATEX where one describes the format fully (up to two
// channels of 8- or 16-bit PCM), WAVEFORMATEXTENSIBLE otherwise.
WAVEFORMATEXTENSIBLE DeviceFormat(const PcmFormat& pcm) {
  WAVEFORMATEXTENSIBLE format{};
  const WORD tag = pcm.isFloat ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
  format.Format.nChannels = pcm.channels;
  format.Format.nSamplesPerSec = pcm.sampleRate;
  format.Format.wBitsPerSample = pcm.bitsPerSample;
  format.Format.nBlockAlign = WORD(pcm.BytesPerFrame());
  format.Format.nAvgBytesPerSec = DWORD(pcm.BytesPerSecond());
  if (!pcm.isFloat && pcm.channels <= 2 && pcm.bitsPerSample <= 16) {
    format.Format.wFormatTag = tag;
    return format;
  }
  format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
  format.Samples.wValidBitsPerSample = pcm.bitsPerSample;
  format.dwChannelMask = ChannelMask(pcm.channels);
  format.SubFormat = Subformat(tag);
  return format;
}

}  // namespace

struct WasapiOutput::Interfaces {
  // Released in the reverse order: the render client first.
  ComPtr<IMMDeviceEnumerator> enumerator;
  ComPtr<IMMDevice> device;
  ComPtr<IAudioClient> client;
  ComPtr<IAudioRenderClient> render;
};

namespace {

bool SameFormat(const PcmFormat& a, const PcmFormat& b) {
  return a.sampleRate == b.sampleRate && a.channels == b.channels && a.bitsPerSample == b.bitsPerSample &&
         a.isFloat == b.isFloat;
}

// The devices handed on and not yet taken, the oldest first. Made once and
// never destroyed: a stream's thread that the end of the program gives up on
// may still reach it while the program's static objects are destroyed.
struct HandedOn {
  struct Offer {
    uint64_t ticket;  // which offer this is: an address may come again
    std::unique_ptr<WasapiOutput> output;
  };

  Mutex mutex;
  ConditionVariable taken;  // an offer was taken or pushed out
  std::vector<Offer> offers;
  uint64_t lastTicket = 0;

  std::vector<Offer>::iterator Find(uint64_t ticket) {
    return std::find_if(offers.begin(), offers.end(), [&](const Offer& offer) { return offer.ticket == ticket; });
  }
};

HandedOn& Handed() {
  static HandedOn* const handed = new HandedOn;
  return *handed;
}

std::atomic<DeviceEnumeratorMaker> g_deviceEnumeratorMaker{nullptr};

HRESULT MakeDeviceEnumerator(IMMDeviceEnumerator** enumerator) {
  if (const DeviceEnumeratorMaker make = g_deviceEnumeratorMaker.load(std::memory_order_acquire)) {
    return make(enumerator);
  }
  return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IMMDeviceEnumerator),
                          reinterpret_cast<void**>(enumerator));
}

// The device's ID; empty when it does not say.
std::wstring DeviceId(IMMDevice& device) {
  LPWSTR id = nullptr;
  if (FAILED(device.GetId(&id)) || !id) return {};
  std::wstring copy(id);
  CoTaskMemFree(id);
  return copy;
}

}  // namespace

void SetDeviceEnumeratorMakerForTests(DeviceEnumeratorMaker make) {
  g_deviceEnumeratorMaker.store(make, std::memory_order_release);
}

WasapiOutput::WasapiOutput(std::unique_ptr<Interfaces> com, std::wstring deviceId, const PcmFormat& format,
                           uint32_t bufferFrames, uint32_t periodMs)
    : com_(std::move(com)), deviceId_(std::move(deviceId)), format_(format), bytesPerFrame_(format.BytesPerFrame()),
      bufferFrames_(bufferFrames), periodMs_(periodMs) {}

OpenedOutput WasapiOutput::Open(const PcmFormat& pcm) {
  std::unique_ptr<WasapiOutput> handed;
  {
    HandedOn& store = Handed();
    std::lock_guard lock(store.mutex);
    const auto same = std::find_if(store.offers.begin(), store.offers.end(), [&](const HandedOn::Offer& offer) {
      return SameFormat(offer.output->format_, pcm);
    });
    if (same != store.offers.end()) {
      handed = std::move(same->output);
      store.offers.erase(same);
    }
  }
  Handed().taken.notify_all();
  // A device taken away meanwhile (or one that has failed), or one that is no
  // longer the default (the user chose another, or plugged in a headset), is
  // let go: a new one opens on the default device.
  if (handed && handed->QueuedFrames() == 0 && handed->OnTheDefaultDevice()) {
    handed->failure_.reset();  // its stream's, not the next one's
    return OpenedOutput{std::move(handed)};
  }
  handed.reset();
  return OpenNew(pcm);
}

void WasapiOutput::HandOn(std::unique_ptr<WasapiOutput> output, std::chrono::milliseconds waitForTaker) {
  if (!output || FAILED(output->com_->client->Stop()) || FAILED(output->com_->client->Reset())) return;
  HandedOn& store = Handed();
  uint64_t ticket;
  std::unique_ptr<WasapiOutput> pushedOut;
  {
    std::lock_guard lock(store.mutex);
    if (store.offers.size() == kHandedOnAtMost) {
      pushedOut = std::move(store.offers.front().output);
      store.offers.erase(store.offers.begin());
    }
    ticket = ++store.lastTicket;
    store.offers.push_back({ticket, std::move(output)});
  }
  // The oldest offer, pushed out when too many are handed on, is released at
  // once, outside the lock; its own hand-on, woken, returns.
  if (pushedOut) {
    store.taken.notify_all();
    pushedOut.reset();
  }
  // Released outside the lock too, should no stream take it.
  std::unique_ptr<WasapiOutput> untaken;
  std::unique_lock lock(store.mutex);
  if (store.taken.wait_for(lock, waitForTaker, [&] { return store.Find(ticket) == store.offers.end(); })) return;
  const auto left = store.Find(ticket);
  untaken = std::move(left->output);
  store.offers.erase(left);
}

size_t WasapiOutput::HandedOnWaitingForTests() {
  HandedOn& store = Handed();
  std::lock_guard lock(store.mutex);
  return store.offers.size();
}

bool WasapiOutput::OnTheDefaultDevice() const {
  IMMDevice* device = nullptr;
  if (FAILED(com_->enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))) return false;
  const ComPtr<IMMDevice> defaultDevice(device);
  return !deviceId_.empty() && DeviceId(*defaultDevice) == deviceId_;
}

OpenedOutput WasapiOutput::OpenNew(const PcmFormat& pcm) {
  auto failed = [](AudioOutputStep step, HRESULT result) {
    return OpenedOutput{nullptr, AudioOutputError{step, result}};
  };
  auto com = std::make_unique<Interfaces>();
  IMMDeviceEnumerator* enumerator = nullptr;
  HRESULT result = MakeDeviceEnumerator(&enumerator);
  if (FAILED(result)) return failed(AudioOutputStep::DeviceEnumerator, result);
  com->enumerator.reset(enumerator);
  IMMDevice* device = nullptr;
  result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
  if (FAILED(result)) return failed(AudioOutputStep::DefaultDevice, result);
  com->device.reset(device);
  IAudioClient* client = nullptr;
  result = device->Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr,
                            reinterpret_cast<void**>(&client));
  if (FAILED(result)) return failed(AudioOutputStep::Activate, result);
  com->client.reset(client);

  const WAVEFORMATEXTENSIBLE format = DeviceFormat(pcm);
  // No event: under Wine the device would set it at every period (100 times a
  // second), each time a call to Wine's server, and wake the feeding thread.
  DWORD flags = AUDCLNT_STREAMFLAGS_NOPERSIST;
  // The shared-mode engine converts and resamples for us when the device
  // does not take the file's format as it is.
  WAVEFORMATEX* closest = nullptr;
  const HRESULT supported = client->IsFormatSupported(AUDCLNT_SHAREMODE_SHARED, &format.Format, &closest);
  CoTaskMemFree(closest);
  if (supported != S_OK) {
    flags |= AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
  }
  result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, kBufferDuration, 0, &format.Format,
                              &kProgramSession);
  if (FAILED(result)) return failed(AudioOutputStep::Initialize, result);
  UINT32 bufferFrames = 0;
  result = client->GetBufferSize(&bufferFrames);
  if (FAILED(result)) return failed(AudioOutputStep::BufferSize, result);
  // A buffer of no frames, though the call succeeded: nothing could be written.
  if (bufferFrames == 0) return failed(AudioOutputStep::BufferSize, E_UNEXPECTED);
  REFERENCE_TIME period = 0;
  result = client->GetDevicePeriod(&period, nullptr);
  if (FAILED(result)) return failed(AudioOutputStep::DevicePeriod, result);
  IAudioRenderClient* render = nullptr;
  result = client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&render));
  if (FAILED(result)) return failed(AudioOutputStep::RenderClient, result);
  com->render.reset(render);
  const uint32_t periodMs = std::max<uint32_t>(1, uint32_t((period + 9999) / 10000));
  std::wstring deviceId = DeviceId(*device);
  return OpenedOutput{std::unique_ptr<WasapiOutput>(
      new WasapiOutput(std::move(com), std::move(deviceId), pcm, bufferFrames, periodMs))};
}

WasapiOutput::~WasapiOutput() {
  com_->client->Stop();
  com_->client->Reset();
}

int64_t WasapiOutput::QueuedFrames() {
  UINT32 padding = 0;
  if (!Succeeded(AudioOutputStep::Padding, com_->client->GetCurrentPadding(&padding))) return -1;
  return padding;
}

bool WasapiOutput::Write(const uint8_t* pcm, size_t frames) {
  if (frames == 0) return true;
  const UINT32 count = UINT32(frames);
  BYTE* buffer = nullptr;
  if (!Succeeded(AudioOutputStep::GetBuffer, com_->render->GetBuffer(count, &buffer))) return false;
  std::memcpy(buffer, pcm, size_t(count) * bytesPerFrame_);
  return Succeeded(AudioOutputStep::ReleaseBuffer, com_->render->ReleaseBuffer(count, 0));
}

bool WasapiOutput::Start() { return Succeeded(AudioOutputStep::Start, com_->client->Start()); }

bool WasapiOutput::Succeeded(AudioOutputStep step, HRESULT result) {
  if (SUCCEEDED(result)) return true;
  if (!failure_) failure_ = AudioOutputError{step, result};
  return false;
}

void WasapiOutput::Stop() { com_->client->Stop(); }

void WasapiOutput::Reset() { com_->client->Reset(); }

}  // namespace soundboard
