// The wait of a stream's thread on its owner: it ends as soon as the owner
// pauses or releases the stream, and otherwise lasts its whole time and
// says the owner did nothing.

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
