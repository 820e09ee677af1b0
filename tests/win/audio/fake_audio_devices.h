#pragma once
// A stand-in for the system's audio devices, which the output reaches through
// the device enumerator it starts from (SetDeviceEnumeratorMakerForTests): a
// default render device, and the audio clients activated on it. A client
// plays into nothing in real time: what is written drains at the format's
// rate while it runs. The test can hold a client's Start or Stop until it
// lets them go, as a device being reconfigured or a Bluetooth headset that
// reconnects holds them on Windows; refuse a call once; make a client answer
// as a device that went away; and make another device the default.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace soundboard::testing {

class FakeAudioDevices {
 public:
  enum class Call { Start, Stop };

  // What the test sees of one client.
  struct ClientState {
    std::wstring device;  // the ID of the device it was activated on
    bool started = false;
    bool released = false;  // its last reference has gone
    uint64_t framesWritten = 0;
  };

  // Stands in for the system's devices until it is destroyed; one at a time.
  FakeAudioDevices();
  // Lets every held call go and gives the system's devices back. Clients
  // still referenced live on; the test checks that none is (AllReleased).
  ~FakeAudioDevices();
  FakeAudioDevices(const FakeAudioDevices&) = delete;
  FakeAudioDevices& operator=(const FakeAudioDevices&) = delete;

  // A new device becomes the default render device.
  void ChangeDefaultDevice();
  std::wstring DefaultDevice() const;

  // Every call of that kind on the client numbered client (from 0, in the
  // order clients are activated, before or after this) waits from now on
  // until LetGo.
  void Hold(size_t client, Call call);
  // Waits until a call is held; false after timeout.
  bool WaitUntilHeld(std::chrono::milliseconds timeout) const;
  void LetGo();

  // The next call of that kind on the client answers result, once.
  void RefuseNext(size_t client, Call call, HRESULT result);
  // Every later call on the client answers AUDCLNT_E_DEVICE_INVALIDATED.
  void Invalidate(size_t client);

  size_t Clients() const;
  ClientState Client(size_t client) const;
  // Waits until the client exists and done(its state) holds; false after
  // timeout.
  bool WaitForClient(size_t client, bool (*done)(const ClientState&), std::chrono::milliseconds timeout) const;
  bool AllReleased() const;

  struct Shared;

 private:
  const std::shared_ptr<Shared> shared_;
};

}  // namespace soundboard::testing
