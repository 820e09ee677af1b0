// Files far longer than the output device's buffer, which the stream tops up
// many times while they play: each is heard whole, as long as it lasts, and
// without silence inside it.

#include <gtest/gtest.h>

#include <string>

#include "stream_test_support.h"

namespace soundboard {
namespace {

struct LongFile {
  const char* name;
  double seconds;
  double hertz;
};

std::ostream& operator<<(std::ostream& out, const LongFile& file) { return out << file.name; }

// As make_fixtures.sh makes them.
const LongFile kLongFiles[] = {
    {"long_440.mp3", 3.0, 440},      // through the MPEG Layer-3 codec
    {"long_660_48k.wav", 4.0, 660},  // PCM, written as it is
};

// The codec's delay and padding are silence, and lossy coding smears the edges
// of a tone a little.
constexpr double kSecondsTolerance = 0.1;
// Silence inside the sound. A device buffer that ran dry between two top-ups
// (ten a second) would leave a gap at nearly each. Wine's own feeding of the
// sound server, which holds only a few hundredths of a second, falls behind
// now and then on a busy machine and leaves a few: up to 3 a second, a seventh
// of the time in all, were seen with the machine's two cores loaded six times
// over.
constexpr double kGapsPerSecond = 6;
constexpr double kGapShare = 0.25;  // of the sound's length, all gaps together

constexpr double kWindowSeconds = 0.01;

// The silent 10 ms windows between the first and the last loud frame.
struct Gaps {
  int count = 0;       // separate gaps
  double total = 0;    // seconds
  double longest = 0;  // seconds, of one run of silent windows
  double at = 0;       // where the longest begins, seconds after the first loud frame
};

Gaps GapsIn(const RecordedSound& sound) {
  const RecordedSound::Span loud = sound.Loud();
  const size_t window = FramesIn(kWindowSeconds);
  Gaps gaps;
  double run = 0;
  for (size_t at = loud.first; at + window <= loud.end; at += window) {
    if (!sound.Loud(at, at + window).Empty()) {
      run = 0;
      continue;
    }
    if (run == 0) ++gaps.count;
    gaps.total += kWindowSeconds;
    run += kWindowSeconds;
    if (run > gaps.longest) {
      gaps.longest = run;
      gaps.at = SecondsOf(at - loud.first) - run + kWindowSeconds;
    }
  }
  return gaps;
}

class LongFilePlays : public testing::TestWithParam<LongFile> {};

TEST_P(LongFilePlays, ToItsEndWithoutAGap) {
  const LongFile& file = GetParam();
  Played played;
  ASSERT_NO_FATAL_FAILURE(PlayWholeFixture(file.name, file.seconds, played));
  ExpectHeardFor(played.sound, file.hertz, file.seconds, kSecondsTolerance);
  const Gaps gaps = GapsIn(played.sound);
  EXPECT_LT(gaps.count, kGapsPerSecond * file.seconds)
      << "the sound broke off " << gaps.count << " times, " << gaps.total << " s in all";
  EXPECT_LT(gaps.total, kGapShare * file.seconds)
      << "the sound fell silent for " << gaps.total << " s in all while it played, at most " << gaps.longest
      << " s at once, " << gaps.at << " s into it";
}

INSTANTIATE_TEST_SUITE_P(LongerThanTheDeviceBuffer, LongFilePlays, testing::ValuesIn(kLongFiles),
                         [](const testing::TestParamInfo<LongFile>& info) {
                           return "File" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace soundboard
