/*
 * Implements the fake devices as a chain of COM objects (enumerator, device, audio client, render
 * client), all of which share one Shared state under a single mutex. The output reaches this chain
 * through MakeFakeEnumerator, which reads the global g_current published by the constructor. Each
 * activated client gets a ClientRecord that is kept by number, so the test can inspect it after
 * the client object is gone. Start and Stop pass through Answer, which applies holds, one-shot
 * refusals and invalidation; other calls check only invalidation. Every change notifies `changed`,
 * which wakes the test's waits.
 */
#include "fake_audio_devices.h"

#include <audioclient.h>
#include <mmdeviceapi.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "sound/sync.h"
#include "sound/wasapi_output_win.h"

namespace soundboard::testing {

using Clock = std::chrono::steady_clock;

namespace {

// Owned by Shared rather than by FakeClient, so its state outlives the client object. Records are
// never removed, so a client's number stays a valid index.
struct ClientRecord {
  FakeAudioDevices::ClientState state;
  bool initialized = false;
  uint32_t rate = 0;
  uint32_t frameBytes = 0;
  uint32_t bufferFrames = 0;
  uint64_t queued = 0;        // written and not yet played
  Clock::time_point playedTo;  // while started: how far the clock has drained `queued`
  std::vector<BYTE> buffer;
};

}  // namespace

// Slim ones, which hold no handle: the tests count the handles of the process.
struct FakeAudioDevices::Shared {
  mutable Mutex mutex;
  mutable ConditionVariable changed;
  int devicesMade = 0;
  std::wstring defaultDevice;
  std::vector<std::unique_ptr<ClientRecord>> clients;  // by number; never shrinks
  // Pairs of client number and call; a matching Start or Stop waits in Answer while its pair is
  // present.
  std::set<std::pair<size_t, Call>> holds;
  // One-shot answers: Answer erases an entry when it returns it.
  std::map<std::pair<size_t, Call>, HRESULT> refusals;
  // Client numbers only ever get added here, so invalidation lasts for the client's lifetime.
  std::set<size_t> invalidated;
  // Calls currently waiting in Answer; WaitUntilHeld waits for this to be above zero.
  int heldNow = 0;

  // The counter only grows, so each call yields a new ID: "{fake-device-0}", then
  // "{fake-device-1}", and so on.
  std::wstring MakeDevice() { return L"{fake-device-" + std::to_wstring(devicesMade++) + L"}"; }
};

namespace {

// The one fake in place, for the enumerator maker, which takes no context.
Mutex g_currentMutex;
// Set by the constructor and reset by the destructor; when it is empty, MakeFakeEnumerator refuses
// with REGDB_E_CLASSNOTREG.
std::shared_ptr<FakeAudioDevices::Shared> g_current;

// The count starts at 1, so `new` hands the creator its one reference, and Release deletes the
// object at zero. The protected destructor leaves Release as the only way to destroy it.
template <class Interface>
class ComObject : public Interface {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};

class FakeClient;

// Forwards both calls to its FakeClient and holds a reference on it, so the client outlives every
// render client taken from it.
class FakeRender final : public ComObject<IAudioRenderClient> {
 public:
  explicit FakeRender(FakeClient* client);
  HRESULT STDMETHODCALLTYPE GetBuffer(UINT32 frames, BYTE** data) override;
  HRESULT STDMETHODCALLTYPE ReleaseBuffer(UINT32 frames, DWORD flags) override;

 private:
  ~FakeRender() override;
  FakeClient* client_;  // referenced
};

class FakeClient final : public ComObject<IAudioClient> {
 public:
  FakeClient(std::shared_ptr<FakeAudioDevices::Shared> shared, size_t number)
      : shared_(std::move(shared)), number_(number) {}

  // Share mode, flags, period and session are ignored. A client can be initialized only once, and
  // it needs a format with channels and a block size.
  HRESULT STDMETHODCALLTYPE Initialize(AUDCLNT_SHAREMODE, DWORD, REFERENCE_TIME duration, REFERENCE_TIME,
                                       const WAVEFORMATEX* format, LPCGUID) override {
    std::lock_guard lock(shared_->mutex);
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    ClientRecord& client = Record();
    if (client.initialized) return AUDCLNT_E_ALREADY_INITIALIZED;
    if (!format || format->nChannels == 0 || format->nBlockAlign == 0) return AUDCLNT_E_UNSUPPORTED_FORMAT;
    client.initialized = true;
    client.rate = format->nSamplesPerSec;
    client.frameBytes = format->nBlockAlign;
    // Duration is in 100-ns units: 200000 (20 ms) at 48000 Hz gives 200000 × 48000 / 10^7 = 960
    // frames.
    client.bufferFrames = uint32_t(uint64_t(duration) * client.rate / 10000000);
    client.buffer.resize(size_t(client.bufferFrames) * client.frameBytes);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBufferSize(UINT32* frames) override {
    std::lock_guard lock(shared_->mutex);
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    *frames = Record().bufferFrames;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStreamLatency(REFERENCE_TIME*) override { return E_NOTIMPL; }
  // Goes through Played first, so the padding falls as time passes while the client runs.
  HRESULT STDMETHODCALLTYPE GetCurrentPadding(UINT32* frames) override {
    std::lock_guard lock(shared_->mutex);
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    *frames = UINT32(Played().queued);
    return S_OK;
  }
  // Every format is accepted, and no closest match is offered.
  HRESULT STDMETHODCALLTYPE IsFormatSupported(AUDCLNT_SHAREMODE, const WAVEFORMATEX*,
                                              WAVEFORMATEX** closest) override {
    if (closest) *closest = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMixFormat(WAVEFORMATEX**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDevicePeriod(REFERENCE_TIME* period, REFERENCE_TIME* shortest) override {
    if (period) *period = 100000;  // 10 ms
    if (shortest) *shortest = 30000;
    return S_OK;
  }
  // Answer may block here until LetGo. Setting playedTo to now keeps time spent stopped from
  // draining the queue.
  HRESULT STDMETHODCALLTYPE Start() override {
    std::unique_lock lock(shared_->mutex);
    if (const std::optional<HRESULT> answer = Answer(FakeAudioDevices::Call::Start, lock)) return *answer;
    ClientRecord& client = Record();
    if (client.state.started) return AUDCLNT_E_NOT_STOPPED;
    client.state.started = true;
    client.playedTo = Clock::now();
    shared_->changed.notify_all();
    return S_OK;
  }
  // Played drains up to now before `started` is cleared; after that, what is still queued stays
  // until Reset or the next Start.
  HRESULT STDMETHODCALLTYPE Stop() override {
    std::unique_lock lock(shared_->mutex);
    if (const std::optional<HRESULT> answer = Answer(FakeAudioDevices::Call::Stop, lock)) return *answer;
    ClientRecord& client = Played();
    if (!client.state.started) return S_FALSE;
    client.state.started = false;
    shared_->changed.notify_all();
    return S_OK;
  }
  // Empties the queue, but only while stopped, as with a real client.
  HRESULT STDMETHODCALLTYPE Reset() override {
    std::lock_guard lock(shared_->mutex);
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    ClientRecord& client = Record();
    if (client.state.started) return AUDCLNT_E_NOT_STOPPED;
    client.queued = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetEventHandle(HANDLE) override { return E_NOTIMPL; }
  // Only IAudioRenderClient is offered, and each call makes a new FakeRender.
  HRESULT STDMETHODCALLTYPE GetService(REFIID iid, void** service) override {
    if (!service) return E_POINTER;
    *service = nullptr;
    if (iid != __uuidof(IAudioRenderClient)) return E_NOINTERFACE;
    std::lock_guard lock(shared_->mutex);
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    *service = static_cast<IAudioRenderClient*>(new FakeRender(this));
    return S_OK;
  }

  // Drains first, then checks for room. Example: with 960 buffer frames and 700 queued, 300 fails
  // and 260 succeeds. Every call hands out the start of the same buffer.
  HRESULT GetBuffer(UINT32 frames, BYTE** data) {
    std::lock_guard lock(shared_->mutex);
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    ClientRecord& client = Played();
    if (client.queued + frames > client.bufferFrames) return AUDCLNT_E_BUFFER_TOO_LARGE;
    *data = client.buffer.data();
    return S_OK;
  }
  // Counts the frames as both queued and written, and notifies, so WaitForClient predicates on
  // framesWritten wake.
  HRESULT ReleaseBuffer(UINT32 frames) {
    std::lock_guard lock(shared_->mutex);
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    ClientRecord& client = Played();
    client.queued += frames;
    client.state.framesWritten += frames;
    shared_->changed.notify_all();
    return S_OK;
  }

 private:
  // Only marks the record; the record itself stays in Shared for Client and AllReleased.
  ~FakeClient() override {
    std::lock_guard lock(shared_->mutex);
    Record().state.released = true;
    shared_->changed.notify_all();
  }

  // All below hold the mutex.
  ClientRecord& Record() { return *shared_->clients[number_]; }
  // Checked under the mutex by every caller.
  bool Invalidated() const { return shared_->invalidated.count(number_) > 0; }

  // Drains what the time since the last call has played.
  ClientRecord& Played() {
    ClientRecord& client = Record();
    if (client.state.started && client.rate > 0) {
      const Clock::time_point now = Clock::now();
      // Example: 10 ms at 48000 Hz drains 480 frames. playedTo moves only when at least one frame
      // is counted, so fractions of a frame carry over to the next call instead of being lost.
      const auto frames = uint64_t(std::chrono::duration<double>(now - client.playedTo).count() * client.rate);
      if (frames > 0) {
        client.queued -= std::min(client.queued, frames);
        client.playedTo = now;
      }
    }
    return client;
  }

  // Waits while the test holds the call; then its refusal, or what an
  // invalidated device answers, or nothing when the call goes on.
  std::optional<HRESULT> Answer(FakeAudioDevices::Call call, std::unique_lock<Mutex>& lock) {
    // Order matters: a held call first waits, then takes any refusal, then reports invalidation.
    // The wait releases the mutex, so LetGo and other clients' calls can proceed meanwhile, and
    // heldNow plus notify_all let WaitUntilHeld see the wait begin.
    const std::pair key{number_, call};
    if (shared_->holds.count(key)) {
      ++shared_->heldNow;
      shared_->changed.notify_all();
      shared_->changed.wait(lock, [&] { return shared_->holds.count(key) == 0; });
      --shared_->heldNow;
    }
    if (const auto refusal = shared_->refusals.find(key); refusal != shared_->refusals.end()) {
      const HRESULT result = refusal->second;
      shared_->refusals.erase(refusal);
      return result;
    }
    if (Invalidated()) return AUDCLNT_E_DEVICE_INVALIDATED;
    return std::nullopt;
  }

  const std::shared_ptr<FakeAudioDevices::Shared> shared_;
  const size_t number_;
};

// The reference taken here is given back in the destructor below.
FakeRender::FakeRender(FakeClient* client) : client_(client) { client_->AddRef(); }
FakeRender::~FakeRender() { client_->Release(); }
HRESULT FakeRender::GetBuffer(UINT32 frames, BYTE** data) { return client_->GetBuffer(frames, data); }
HRESULT FakeRender::ReleaseBuffer(UINT32 frames, DWORD) { return client_->ReleaseBuffer(frames); }

class FakeDevice final : public ComObject<IMMDevice> {
 public:
  FakeDevice(std::shared_ptr<FakeAudioDevices::Shared> shared, std::wstring id)
      : shared_(std::move(shared)), id_(std::move(id)) {}

  // Each activation appends a record, so the new client's number is its index. This is the
  // numbering that Hold, RefuseNext, Invalidate and Client use.
  HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT*, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != __uuidof(IAudioClient)) return E_NOINTERFACE;
    std::lock_guard lock(shared_->mutex);
    auto record = std::make_unique<ClientRecord>();
    record->state.device = id_;
    shared_->clients.push_back(std::move(record));
    *object = static_cast<IAudioClient*>(new FakeClient(shared_, shared_->clients.size() - 1));
    shared_->changed.notify_all();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore**) override { return E_NOTIMPL; }
  // The ID, including its terminator, is copied into CoTaskMemAlloc memory, which the caller frees
  // with CoTaskMemFree.
  HRESULT STDMETHODCALLTYPE GetId(LPWSTR* id) override {
    if (!id) return E_POINTER;
    const size_t bytes = (id_.size() + 1) * sizeof(wchar_t);
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*id) return E_OUTOFMEMORY;
    std::copy(id_.c_str(), id_.c_str() + id_.size() + 1, *id);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetState(DWORD* state) override {
    *state = DEVICE_STATE_ACTIVE;
    return S_OK;
  }

 private:
  const std::shared_ptr<FakeAudioDevices::Shared> shared_;
  const std::wstring id_;
};

class FakeEnumerator final : public ComObject<IMMDeviceEnumerator> {
 public:
  explicit FakeEnumerator(std::shared_ptr<FakeAudioDevices::Shared> shared) : shared_(std::move(shared)) {}

  HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override {
    return E_NOTIMPL;
  }
  // Only render is answered, and the role is ignored. Each call makes a new device on the current
  // default ID, so ChangeDefaultDevice affects only devices fetched afterwards.
  HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole, IMMDevice** device) override {
    if (!device) return E_POINTER;
    *device = nullptr;
    if (flow != eRender) return E_NOTFOUND;
    std::lock_guard lock(shared_->mutex);
    *device = new FakeDevice(shared_, shared_->defaultDevice);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient*) override {
    return E_NOTIMPL;
  }

 private:
  const std::shared_ptr<FakeAudioDevices::Shared> shared_;
};

// Gives the output an enumerator on whichever fake is current at the moment of the call.
HRESULT MakeFakeEnumerator(IMMDeviceEnumerator** enumerator) {
  std::lock_guard lock(g_currentMutex);
  if (!g_current) return REGDB_E_CLASSNOTREG;
  *enumerator = new FakeEnumerator(g_current);
  return S_OK;
}

}  // namespace

// The default device exists before the state is published, and the output is switched to the fake
// maker last.
FakeAudioDevices::FakeAudioDevices() : shared_(std::make_shared<Shared>()) {
  shared_->defaultDevice = shared_->MakeDevice();
  {
    std::lock_guard lock(g_currentMutex);
    g_current = shared_;
  }
  SetDeviceEnumeratorMakerForTests(MakeFakeEnumerator);
}

// LetGo comes first so held calls wake and return. Clients still referenced keep the shared state
// alive through their own shared_ptr.
FakeAudioDevices::~FakeAudioDevices() {
  LetGo();
  SetDeviceEnumeratorMakerForTests(nullptr);
  std::lock_guard lock(g_currentMutex);
  g_current.reset();
}

void FakeAudioDevices::ChangeDefaultDevice() {
  std::lock_guard lock(shared_->mutex);
  shared_->defaultDevice = shared_->MakeDevice();
}

std::wstring FakeAudioDevices::DefaultDevice() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->defaultDevice;
}

void FakeAudioDevices::Hold(size_t client, Call call) {
  std::lock_guard lock(shared_->mutex);
  shared_->holds.insert({client, call});
}

bool FakeAudioDevices::WaitUntilHeld(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, timeout, [this] { return shared_->heldNow > 0; });
}

// Holds are cleared under the lock, and waiters are notified after it is released.
void FakeAudioDevices::LetGo() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->holds.clear();
  }
  shared_->changed.notify_all();
}

// Replaces any unanswered refusal for the same client and call.
void FakeAudioDevices::RefuseNext(size_t client, Call call, HRESULT result) {
  std::lock_guard lock(shared_->mutex);
  shared_->refusals[{client, call}] = result;
}

// Start and Stop still return a pending refusal before reporting invalidation.
void FakeAudioDevices::Invalidate(size_t client) {
  std::lock_guard lock(shared_->mutex);
  shared_->invalidated.insert(client);
}

size_t FakeAudioDevices::Clients() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->clients.size();
}

FakeAudioDevices::ClientState FakeAudioDevices::Client(size_t client) const {
  std::lock_guard lock(shared_->mutex);
  // A number not yet activated gives a default ClientState.
  return client < shared_->clients.size() ? shared_->clients[client]->state : ClientState{};
}

// The predicate also checks that the client exists, so a wait can begin before the client is
// activated.
bool FakeAudioDevices::WaitForClient(size_t client, bool (*done)(const ClientState&),
                                     std::chrono::milliseconds timeout) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, timeout, [&] {
    return client < shared_->clients.size() && done(shared_->clients[client]->state);
  });
}

// With no clients yet activated, this is true.
bool FakeAudioDevices::AllReleased() const {
  std::lock_guard lock(shared_->mutex);
  return std::all_of(shared_->clients.begin(), shared_->clients.end(),
                     [](const std::unique_ptr<ClientRecord>& client) { return client->state.released; });
}

}  // namespace soundboard::testing
