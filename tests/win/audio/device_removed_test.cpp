// The output device goes away while a file plays, as when a USB headset is
// pulled out: here the sound server's only sink is unloaded under the playing
// stream. The file must end as a failed one (its end reported once, its sound
// gone, nothing left waiting), a Play while there is no device must fail the
// same way, and once a device is back the next Play must be heard on it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "sound_server.h"
#include "stream_test_support.h"

namespace soundboard {
namespace {

// A minute of sound: a stream that went on playing it into nothing would end
// long after any of the waits below.
constexpr const char* kMinuteFile = "minute_440.mp3";
constexpr double kMinuteHertz = 440;

constexpr int kBoundMs = 30000;
// How long the recording must run on once the device is back to show that
// the removed file stays silent.
constexpr double kListenSeconds = 0.5;

// Waits until the recorder has recorded seconds more since mark: it stops
// with the device and comes back with it.
bool WaitUntilRecorded(size_t mark, double seconds) {
  const ULONGLONG deadline = GetTickCount64() + kBoundMs;
  while (SharedRecorder().FramesSoFar() < mark + FramesIn(seconds)) {
    if (GetTickCount64() > deadline) return false;
    Sleep(20);
  }
  return true;
}

// Only ever on the private sound server of the tests: on the user's own,
// the sink taken away would be a real device.
bool PrivateSoundServer() {
  const char* isolated = std::getenv("SOUNDBOARD_ISOLATED");
  return isolated && std::string(isolated) == "1";
}

class DeviceRemoved : public testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateSoundServer()) GTEST_SKIP() << "takes the default sink away: private sound server only";
    ASSERT_TRUE(SharedRecorder().Started()) << "the sound server's monitor cannot be recorded";
    ASSERT_TRUE(sink_.Found()) << "the default sink '" << sink_.Name() << "' is not a null sink";
  }

  RemovableSink sink_;
};

TEST_F(DeviceRemoved, WhileAFilePlaysEndsItAndTheNextPlayIsHeard) {
  const size_t mark = SharedRecorder().FramesSoFar();
  EndWitness witness;
  std::unique_ptr<AudioStream> stream = SystemStreams().Open(FixturePath(kMinuteFile), witness.Callback());
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(WaitUntilHeard(mark, kMinuteHertz, 0.2, kBoundMs)) << "the minute-long file never sounded";

  ASSERT_TRUE(sink_.Remove()) << "the sink '" << sink_.Name() << "' could not be taken away";
  EXPECT_TRUE(witness.WaitFor(kBoundMs)) << "the end of the file was not reported after its device went away";

  ASSERT_TRUE(sink_.Restore()) << "the sink '" << sink_.Name() << "' could not be put back";
  const size_t restored = SharedRecorder().FramesSoFar();
  ASSERT_TRUE(WaitUntilRecorded(restored, kListenSeconds)) << "the recorder did not come back with the sink";
  EXPECT_FALSE(FirstHeard(SharedRecorder().Since(restored), kMinuteHertz))
      << "the file went on sounding on the device that came back";

  stream.reset();
  EXPECT_EQ(witness.Count(), 1);

  const Played next = PlayToEnd(FixturePath("good_1000.wav"), kBoundMs);
  ASSERT_TRUE(next.opened);
  EXPECT_TRUE(next.ended);
  EXPECT_EQ(next.endCalls, 1);
  ASSERT_TRUE(next.marked) << "nothing was heard after the device came back";
  EXPECT_NEAR(next.sound.LoudSeconds(), 0.4, 0.06) << "the next file did not play whole";
}

TEST_F(DeviceRemoved, APlayWithNoDeviceEndsTheFile) {
  ASSERT_TRUE(sink_.Remove()) << "the sink '" << sink_.Name() << "' could not be taken away";
  EndWitness witness;
  std::unique_ptr<AudioStream> stream = SystemStreams().Open(FixturePath(kMinuteFile), witness.Callback());
  ASSERT_NE(stream, nullptr) << "the file itself opens; only the device is missing";
  EXPECT_TRUE(witness.WaitFor(kBoundMs)) << "the end was not reported with no device to play on";
  stream.reset();
  EXPECT_EQ(witness.Count(), 1);
}

}  // namespace
}  // namespace soundboard
