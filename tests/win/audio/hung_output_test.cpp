// An output device whose Start or Stop does not return (on Windows, while
// the device is being reconfigured or a Bluetooth headset reconnects) must
// not hang the window: a click on a sound cell and the pause button return
// while the call is held, the next sound plays on a client of its own, and
// once the call returns, the stream that made it ends by itself and leaves
// nothing behind. On the fake devices, which hold the call until the test
// lets it go; the files are decoded by the system's codecs as in the program.
//
// Nothing here reads the clock: that a call answers while the device's call
// is held is shown by its returning before the test lets the device's call
// go, waited for with a bound far beyond any machine's slowness. How long it
// may take is what it waits for at most, checked below where it is set.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <ostream>

#include "fake_audio_devices.h"
#include "process_usage.h"
#include "sound/playback.h"
#include "sound/player.h"
#include "sound/stream_control_win.h"
#include "sound/system_audio_stream.h"
#include "stream_test_support.h"

namespace soundboard {
namespace {

using testing::FakeAudioDevices;
using Call = FakeAudioDevices::Call;

// A click waits for the sound it cuts off to fall silent, then for the
// playback's worker; a pause for the silence only. A device that hangs holds
// up neither beyond these waits.
static_assert(StreamControl::kSilencedWithin + Playback::kWorkerAnswersWithin <= std::chrono::milliseconds(100),
              "a click waits for the sound code no longer than 100 ms");

constexpr auto kBound = std::chrono::seconds(20);
constexpr const char* kLongFile = "minute_440.mp3";
// Of another sample rate: the next sound never takes the first one's device
// over (WasapiOutput::HandOn), so each plays on a client of its own.
constexpr const char* kNextFile = "mpeg1_48k_mono_vbr.mp3";

bool Sounding(const FakeAudioDevices::ClientState& client) { return client.started && client.framesWritten > 0; }
bool Released(const FakeAudioDevices::ClientState& client) { return client.released; }

// What the process holds, to compare before and after a case.
struct Usage {
  int threads = ThreadsOfThisProcess();
  size_t handles = ResourceHandlesOfThisProcess();
};

// Waits until the process holds no more than before; false after the bound.
bool BackTo(const Usage& before) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  for (;;) {
    const Usage now;
    if (now.threads <= before.threads && now.handles <= before.handles) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(20);
  }
}

// Whether call, run on a thread of its own, returned within the bound. One
// that has not is waited for when the future goes, after the test has let
// the device's call go.
bool ReturnsWithinBound(std::future<void>& call) {
  return call.wait_for(kBound) == std::future_status::ready;
}

// A sound paused and cut off by the next, as in the case, with nothing held:
// what the first sounds and calls load and keep for good (the codecs and
// their kept streams among it) is there before the case counts what the
// process holds.
void PlayOnceWithNothingHeld() {
  FakeAudioDevices devices;
  {
    const std::unique_ptr<AudioStreamFactory> streams = MakeSystemAudioStreamFactory();
    Player player(*streams);
    player.Play({FixturePath(kLongFile)}, 1);
    ASSERT_TRUE(devices.WaitForClient(0, Sounding, kBound));
    std::future<void> pause = std::async(std::launch::async, [&] { player.Pause(); });
    ASSERT_TRUE(ReturnsWithinBound(pause));
    std::future<void> click = std::async(std::launch::async, [&] { player.Play({FixturePath(kNextFile)}, 1); });
    ASSERT_TRUE(ReturnsWithinBound(click));
    ASSERT_TRUE(devices.WaitForClient(1, Sounding, kBound));
    player.Stop();
  }
  ASSERT_TRUE(devices.WaitForClient(0, Released, kBound));
  ASSERT_TRUE(devices.WaitForClient(1, Released, kBound));
}

class HungOutput : public ::testing::TestWithParam<Call> {};

TEST_P(HungOutput, ClickAndPauseAnswerWhileTheDeviceHangs) {
  const Call held = GetParam();
  ASSERT_NO_FATAL_FAILURE(PlayOnceWithNothingHeld());
  const Usage before;

  {
    FakeAudioDevices devices;
    devices.Hold(0, held);
    {
      const std::unique_ptr<AudioStreamFactory> streams = MakeSystemAudioStreamFactory();
      Player player(*streams);
      player.Play({FixturePath(kLongFile)}, 1);
      // Start is held as the first sound starts; Stop as the pause stops it.
      if (held == Call::Start) {
        ASSERT_TRUE(devices.WaitUntilHeld(kBound)) << "the first sound never started its device";
      } else {
        ASSERT_TRUE(devices.WaitForClient(0, Sounding, kBound)) << "the first sound never sounded";
      }

      std::future<void> pause = std::async(std::launch::async, [&] { player.Pause(); });
      const bool paused = ReturnsWithinBound(pause);
      EXPECT_TRUE(paused) << "the pause waits for the device";
      EXPECT_TRUE(devices.WaitUntilHeld(kBound)) << "the device's call was never made";

      std::future<void> click;
      if (paused) {
        click = std::async(std::launch::async, [&] { player.Play({FixturePath(kNextFile)}, 1); });
        const bool clicked = ReturnsWithinBound(click);
        EXPECT_TRUE(clicked) << "the click waits for the device";
        if (clicked) {
          EXPECT_TRUE(devices.WaitForClient(1, Sounding, kBound)) << "the next sound did not play on a new client";
        }
      }

      devices.LetGo();
      pause.wait();
      if (click.valid()) click.wait();
      player.Stop();
    }  // the streams' end waits for the thread that was held

    EXPECT_TRUE(devices.WaitForClient(0, Released, kBound)) << "the client whose call was held was never released";
    EXPECT_TRUE(devices.AllReleased());
  }  // the fake devices go
  EXPECT_TRUE(BackTo(before)) << "threads " << before.threads << " -> " << ThreadsOfThisProcess() << ", handles "
                              << before.handles << " -> " << ResourceHandlesOfThisProcess();
}

INSTANTIATE_TEST_SUITE_P(WhenTheDeviceHolds, HungOutput, ::testing::Values(Call::Stop, Call::Start),
                         [](const ::testing::TestParamInfo<Call>& info) {
                           return info.param == Call::Stop ? "Stop" : "Start";
                         });

}  // namespace
}  // namespace soundboard
