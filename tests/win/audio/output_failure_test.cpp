// Why the output fails, told by the call that failed and what it answered: a
// format no device takes is refused when the output opens, a sound server
// without a sink is no device, and a sink taken away while the output plays
// invalidates the device at its next call.

#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sound/audio_output_error_win.h"
#include "sound/wasapi_output_win.h"
#include "sound_server.h"

namespace soundboard {
namespace {

constexpr int kBoundMs = 30000;
constexpr PcmFormat kCdSound{44100, 2, 16, false};

// The output's calls are made in the multithreaded apartment, as on a
// stream's thread.
class OutputTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override { CoUninitialize(); }
};

std::string Described(const OpenedOutput& opened) {
  return opened.output ? "opened" : DescribeAudioOutputError(opened.error);
}

using AudioOutputFailureTest = OutputTest;

TEST_F(AudioOutputFailureTest, AFormatNoDeviceTakesIsRefusedWhenTheOutputOpens) {
  const OpenedOutput cd = WasapiOutput::Open(kCdSound);
  ASSERT_NE(cd.output, nullptr) << "CD sound must open: " << Described(cd);

  const struct {
    const char* what;
    PcmFormat format;
  } kRefused[] = {
      {"16-bit float", {44100, 2, 16, true}},
      {"no channels", {44100, 0, 16, false}},
  };
  for (const auto& [what, format] : kRefused) {
    const OpenedOutput opened = WasapiOutput::Open(format);
    EXPECT_EQ(opened.output, nullptr) << what;
    if (opened.output) continue;
    EXPECT_EQ(opened.error.step, AudioOutputStep::Initialize) << what << ": " << Described(opened);
    EXPECT_EQ(ClassifyAudioOutputError(opened.error), AudioOutputFailure::FormatRefused)
        << what << ": " << Described(opened);
  }
}

// Only ever on the private sound server of the tests: on the user's own,
// the sink taken away would be a real device.
bool PrivateSoundServer() {
  const char* isolated = std::getenv("SOUNDBOARD_ISOLATED");
  return isolated && std::string(isolated) == "1";
}

class AudioOutputDeviceGone : public OutputTest {
 protected:
  void SetUp() override {
    if (!PrivateSoundServer()) GTEST_SKIP() << "takes the default sink away: private sound server only";
    OutputTest::SetUp();
    ASSERT_TRUE(sink_.Found()) << "the default sink '" << sink_.Name() << "' is not a null sink";
  }

  RemovableSink sink_;
};

TEST_F(AudioOutputDeviceGone, AServerWithoutASinkIsNoDevice) {
  ASSERT_TRUE(sink_.Remove()) << "the sink '" << sink_.Name() << "' could not be taken away";
  const OpenedOutput opened = WasapiOutput::Open(kCdSound);
  ASSERT_EQ(opened.output, nullptr) << "opened an output with no sink";
  EXPECT_EQ(ClassifyAudioOutputError(opened.error), AudioOutputFailure::NoDevice) << Described(opened);

  ASSERT_TRUE(sink_.Restore()) << "the sink '" << sink_.Name() << "' could not be put back";
  const OpenedOutput again = WasapiOutput::Open(kCdSound);
  EXPECT_NE(again.output, nullptr) << "no output once the sink is back: " << Described(again);
}

TEST_F(AudioOutputDeviceGone, ASinkTakenAwayWhileItPlaysInvalidatesTheDevice) {
  const OpenedOutput opened = WasapiOutput::Open(kCdSound);
  ASSERT_NE(opened.output, nullptr) << Described(opened);
  WasapiOutput& output = *opened.output;
  const std::vector<uint8_t> silence(size_t(output.BufferFrames()) * kCdSound.BytesPerFrame());
  ASSERT_TRUE(output.Write(silence.data(), output.BufferFrames()));
  ASSERT_TRUE(output.Start());
  EXPECT_FALSE(output.Failure().has_value());

  ASSERT_TRUE(sink_.Remove()) << "the sink '" << sink_.Name() << "' could not be taken away";
  // Kept playing as a stream's thread does, until the device fails.
  const ULONGLONG deadline = GetTickCount64() + kBoundMs;
  for (;;) {
    const int64_t queued = output.QueuedFrames();
    if (queued < 0) break;
    if (!output.Write(silence.data(), output.BufferFrames() - size_t(queued))) break;
    ASSERT_LT(GetTickCount64(), deadline) << "the device never failed after its sink went away";
    Sleep(20);
  }
  ASSERT_TRUE(output.Failure().has_value());
  EXPECT_EQ(output.Failure()->result, AUDCLNT_E_DEVICE_INVALIDATED) << DescribeAudioOutputError(*output.Failure());
  EXPECT_EQ(ClassifyAudioOutputError(*output.Failure()), AudioOutputFailure::DeviceInvalidated)
      << DescribeAudioOutputError(*output.Failure());
}

// What Windows answers and Wine does not: a system without any output device
// answers E_NOTFOUND for the default device, and one whose device goes while
// the output opens answers AUDCLNT_E_DEVICE_INVALIDATED there.
TEST(AudioOutputError, TellsTheKindOfFailureByTheStepAndTheAnswer) {
  const struct {
    AudioOutputStep step;
    HRESULT result;
    AudioOutputFailure kind;
  } kCases[] = {
      {AudioOutputStep::DefaultDevice, E_NOTFOUND, AudioOutputFailure::NoDevice},
      {AudioOutputStep::DefaultDevice, AUDCLNT_E_DEVICE_INVALIDATED, AudioOutputFailure::NoDevice},
      {AudioOutputStep::Activate, AUDCLNT_E_DEVICE_INVALIDATED, AudioOutputFailure::NoDevice},
      {AudioOutputStep::Initialize, AUDCLNT_E_ENDPOINT_CREATE_FAILED, AudioOutputFailure::NoDevice},
      {AudioOutputStep::Initialize, AUDCLNT_E_UNSUPPORTED_FORMAT, AudioOutputFailure::FormatRefused},
      {AudioOutputStep::Start, AUDCLNT_E_DEVICE_INVALIDATED, AudioOutputFailure::DeviceInvalidated},
      {AudioOutputStep::Padding, AUDCLNT_E_DEVICE_INVALIDATED, AudioOutputFailure::DeviceInvalidated},
      {AudioOutputStep::GetBuffer, AUDCLNT_E_DEVICE_INVALIDATED, AudioOutputFailure::DeviceInvalidated},
      {AudioOutputStep::DeviceEnumerator, REGDB_E_CLASSNOTREG, AudioOutputFailure::Other},
      {AudioOutputStep::Initialize, E_OUTOFMEMORY, AudioOutputFailure::Other},
      {AudioOutputStep::Padding, E_NOTFOUND, AudioOutputFailure::Other},
  };
  for (const auto& [step, result, kind] : kCases) {
    const AudioOutputError error{step, result};
    EXPECT_EQ(ClassifyAudioOutputError(error), kind) << DescribeAudioOutputError(error);
  }
  EXPECT_EQ(DescribeAudioOutputError({AudioOutputStep::Initialize, AUDCLNT_E_UNSUPPORTED_FORMAT}),
            "initialize failed with 0x88890008 (format refused)");
}

}  // namespace
}  // namespace soundboard
