// A device that a stream cut off hands on to the next stream of its format:
// taken while it waits, but only while it still answers and is still the
// default render device, and without the failure its stream recorded; let go
// when no stream takes it in time, and at once when two newer ones push it
// out. On the fake devices, where the test decides what the device does.

#include <windows.h>
#include <audioclient.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "fake_audio_devices.h"
#include "sound/wasapi_output_win.h"

namespace soundboard {
namespace {

using testing::FakeAudioDevices;
using std::chrono::milliseconds;

constexpr auto kBound = std::chrono::seconds(20);
// Long past the test's bound: only a taker or the test ends such a wait.
constexpr milliseconds kWaitsForATaker = std::chrono::minutes(2);
constexpr PcmFormat kCdSound{44100, 2, 16, false};
constexpr PcmFormat kDatSound{48000, 2, 16, false};

enum class WhileWaiting { Nothing, ClientInvalidated, DefaultDeviceChanged };

struct HandOnCase {
  const char* name;
  int handedOn;                // outputs of CD sound handed on one after the other
  milliseconds waitForTaker;   // how long each waits to be taken
  WhileWaiting change;         // what happens to the first one meanwhile
  std::optional<PcmFormat> nextOpens;  // the format the next stream opens, if one comes
  int takes;                   // the output handed on that it takes; -1: a client of its own
  std::vector<int> letGo;      // outputs handed on and released without being taken
};

void PrintTo(const HandOnCase& c, std::ostream* out) { *out << c.name; }

bool Ready(const std::future<void>& call, milliseconds within = milliseconds(0)) {
  return call.wait_for(within) == std::future_status::ready;
}

bool Eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(5);
  }
  return true;
}

bool Released(const FakeAudioDevices::ClientState& client) { return client.released; }

// The output's calls are made in the multithreaded apartment, as on a
// stream's thread.
class HandOn : public ::testing::TestWithParam<HandOnCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override { CoUninitialize(); }

  // Takes what still waits, so that every hand-on returns, and checks that
  // every client has gone then.
  void TakeWhatIsLeft() {
    auto allReturned = [this] {
      return std::all_of(handedOn_.begin(), handedOn_.end(), [](const std::future<void>& call) { return Ready(call); });
    };
    for (int attempt = 0; attempt < 8 && !allReturned(); ++attempt) WasapiOutput::Open(kCdSound);
    for (std::future<void>& call : handedOn_) ASSERT_TRUE(Ready(call, kBound)) << "a hand-on never returned";
    EXPECT_EQ(WasapiOutput::HandedOnWaitingForTests(), 0u);
    EXPECT_TRUE(devices_.AllReleased()) << "a client outlived the outputs";
  }

  FakeAudioDevices devices_;
  std::vector<std::future<void>> handedOn_;
};

TEST_P(HandOn, TakesAWaitingDeviceOnlyWhileItIsStillTheDefault) {
  const HandOnCase& c = GetParam();
  // All opened before any is handed on, or the next would take it.
  std::vector<std::unique_ptr<WasapiOutput>> outputs;
  for (int i = 0; i < c.handedOn; ++i) {
    OpenedOutput opened = WasapiOutput::Open(kCdSound);
    ASSERT_NE(opened.output, nullptr) << DescribeAudioOutputError(opened.error);
    // A failure of its own stream's, which must not follow the device.
    devices_.RefuseNext(i, FakeAudioDevices::Call::Start, E_OUTOFMEMORY);
    ASSERT_FALSE(opened.output->Start());
    outputs.push_back(std::move(opened.output));
  }
  ASSERT_EQ(devices_.Clients(), size_t(c.handedOn));
  for (int i = 0; i < c.handedOn; ++i) {
    handedOn_.push_back(std::async(std::launch::async, [output = std::move(outputs[i]), c]() mutable {
      WasapiOutput::HandOn(std::move(output), c.waitForTaker);
    }));
    if (c.waitForTaker < kWaitsForATaker) continue;
    // Waiting, each after the one before it; one pushed out has returned.
    const size_t waiting = std::min<size_t>(i + 1, WasapiOutput::kHandedOnAtMost);
    const int pushedOut = i - int(WasapiOutput::kHandedOnAtMost);
    ASSERT_TRUE(Eventually([&] {
      return WasapiOutput::HandedOnWaitingForTests() == waiting && (pushedOut < 0 || Ready(handedOn_[pushedOut]));
    })) << "output " << i << " is not waiting to be taken";
  }

  switch (c.change) {
    case WhileWaiting::Nothing: break;
    case WhileWaiting::ClientInvalidated: devices_.Invalidate(0); break;
    case WhileWaiting::DefaultDeviceChanged: devices_.ChangeDefaultDevice(); break;
  }

  if (c.nextOpens) {
    OpenedOutput next = WasapiOutput::Open(*c.nextOpens);
    ASSERT_NE(next.output, nullptr) << DescribeAudioOutputError(next.error);
    EXPECT_FALSE(next.output->Failure().has_value())
        << "the failure of the stream before: " << DescribeAudioOutputError(*next.output->Failure());
    // The one client written to is the one it plays on.
    const std::vector<uint8_t> frame(c.nextOpens->BytesPerFrame());
    ASSERT_TRUE(next.output->Write(frame.data(), 1));
    std::optional<size_t> writtenTo;
    for (size_t client = 0; client < devices_.Clients(); ++client) {
      if (devices_.Client(client).framesWritten > 0) writtenTo = client;
    }
    ASSERT_TRUE(writtenTo.has_value());
    if (c.takes >= 0) {
      EXPECT_EQ(*writtenTo, size_t(c.takes)) << "took the wrong output";
      EXPECT_TRUE(Ready(handedOn_[c.takes], kBound)) << "the hand-on of the output taken did not return";
    } else {
      EXPECT_GE(*writtenTo, size_t(c.handedOn)) << "took output " << *writtenTo << " handed on";
      EXPECT_EQ(devices_.Client(*writtenTo).device, devices_.DefaultDevice()) << "not on the default device";
    }
  }

  for (int i : c.letGo) {
    EXPECT_TRUE(Ready(handedOn_[i], kBound)) << "the hand-on of output " << i << " did not return";
    EXPECT_TRUE(devices_.WaitForClient(i, Released, kBound)) << "output " << i << " was not released";
  }
  TakeWhatIsLeft();
}

INSTANTIATE_TEST_SUITE_P(
    WasapiOutput, HandOn,
    ::testing::Values(
        HandOnCase{"taken", 1, kWaitsForATaker, WhileWaiting::Nothing, kCdSound, 0, {}},
        HandOnCase{"not_taken", 1, milliseconds(0), WhileWaiting::Nothing, std::nullopt, -1, {0}},
        HandOnCase{"format_differs", 1, kWaitsForATaker, WhileWaiting::Nothing, kDatSound, -1, {}},
        HandOnCase{"pushed_out_by_two_newer_ones", 3, kWaitsForATaker, WhileWaiting::Nothing, kCdSound, 1, {0}},
        HandOnCase{"invalidated_while_waiting", 1, kWaitsForATaker, WhileWaiting::ClientInvalidated, kCdSound, -1,
                   {0}},
        HandOnCase{"default_device_changed_while_waiting", 1, kWaitsForATaker, WhileWaiting::DefaultDeviceChanged,
                   kCdSound, -1, {0}}),
    [](const ::testing::TestParamInfo<HandOnCase>& info) { return info.param.name; });

}  // namespace
}  // namespace soundboard
