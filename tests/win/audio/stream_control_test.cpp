// The wait of a stream's thread on its owner: it ends as soon as the owner
// pauses or releases the stream, and otherwise lasts its whole time and
// says the owner did nothing. And the owner's wait for the thread: a pause or
// a release lasts until the thread has silenced a device it started, but no
// longer than the bound, and not at all for a device not started.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <thread>

#include "sound/stream_control_win.h"

namespace soundboard {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr DWORD kLongWaitMs = 120000;  // a wait the owner's word must cut short
constexpr auto kBound = std::chrono::seconds(60);

struct OwnerAction {
  const char* name;
  std::function<void(StreamControl&)> tell;
};

void PrintTo(const OwnerAction& action, std::ostream* out) { *out << action.name; }

class StreamControlTold : public testing::TestWithParam<OwnerAction> {};

TEST_P(StreamControlTold, WakesTheWaitingThread) {
  StreamControl control;
  auto waited = std::async(std::launch::async, [&] { return control.ToldWithin(kLongWaitMs); });
  // Time for the thread to be waiting when it is told; it is right either way.
  std::this_thread::sleep_for(milliseconds(100));
  GetParam().tell(control);
  ASSERT_EQ(waited.wait_for(kBound), std::future_status::ready) << "the wait went on after the owner's word";
  EXPECT_TRUE(waited.get());
  EXPECT_TRUE(control.ToldWithin(0)) << "told once is told for good";
}

// In the cases below the owner's word comes from a thread of its own: the
// test's thread plays the stream's.
TEST_P(StreamControlTold, WaitsUntilTheThreadHasSilencedTheDevice) {
  StreamControl control(std::chrono::minutes(10));
  ASSERT_TRUE(control.BeginSounding());
  EXPECT_EQ(control.State(), StreamState::Sounding);
  std::future<void> told = std::async(std::launch::async, [&] { GetParam().tell(control); });
  ASSERT_TRUE(control.ToldWithin(kLongWaitMs));
  // However long this lasts, the owner cannot be done before the device is
  // silent.
  EXPECT_EQ(told.wait_for(milliseconds(100)), std::future_status::timeout) << "the owner did not wait for the silence";
  control.EndSounding();
  EXPECT_EQ(told.wait_for(kBound), std::future_status::ready) << "the owner's wait went on after the silence";
  EXPECT_TRUE(control.Told());
}

TEST_P(StreamControlTold, DoesNotWaitForADeviceNotStarted) {
  StreamControl control(std::chrono::minutes(10));
  std::future<void> told = std::async(std::launch::async, [&] { GetParam().tell(control); });
  EXPECT_EQ(told.wait_for(kBound), std::future_status::ready) << "the owner waited for a device never started";
  EXPECT_FALSE(control.BeginSounding()) << "the device may start after the owner's word";
}

// The thread hangs in a call on the device and never answers: the owner goes
// on after the bound, and so does a second word.
TEST_P(StreamControlTold, GoesOnWithoutAThreadThatDoesNotAnswer) {
  StreamControl control(milliseconds(1));
  ASSERT_TRUE(control.BeginSounding());
  std::future<void> told = std::async(std::launch::async, [&] {
    GetParam().tell(control);
    control.Release();
  });
  EXPECT_EQ(told.wait_for(kBound), std::future_status::ready) << "the owner waited for a thread that does not answer";
  EXPECT_EQ(control.State(), StreamState::Released);
  control.EndSounding();  // the call returns at last
  EXPECT_EQ(control.State(), StreamState::Released);
}

INSTANTIATE_TEST_SUITE_P(Owner, StreamControlTold,
                         testing::Values(OwnerAction{"Pause", [](StreamControl& c) { c.Pause(); }},
                                         OwnerAction{"Release", [](StreamControl& c) { c.Release(); }}),
                         [](const testing::TestParamInfo<OwnerAction>& info) { return info.param.name; });

TEST(StreamControl, AWaitNobodyEndsLastsItsTimeAndSaysSo) {
  for (DWORD waitMs : {0u, 1u, 30u}) {
    StreamControl control;
    const auto start = steady_clock::now();
    EXPECT_FALSE(control.ToldWithin(waitMs)) << waitMs << " ms";
    EXPECT_GE(steady_clock::now() - start, milliseconds(waitMs)) << waitMs << " ms";
  }
}

TEST(StreamControl, AFileThatEndsByItselfIsReportedOnce) {
  StreamControl control;
  ASSERT_TRUE(control.BeginSounding());
  control.EndSounding();
  EXPECT_EQ(control.State(), StreamState::Finishing);
  int reported = 0;
  control.ReportEnd([&] { ++reported; });
  control.ReportEnd([&] { ++reported; });
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(control.State(), StreamState::Ended);
}

TEST(StreamControl, AnEndReportedIsNotTheOwnersWord) {
  StreamControl control;
  bool reported = false;
  control.ReportEnd([&] { reported = true; });
  EXPECT_TRUE(reported);
  EXPECT_FALSE(control.ToldWithin(10));
  control.Release();
  EXPECT_TRUE(control.ToldWithin(0));
}

}  // namespace
}  // namespace soundboard
