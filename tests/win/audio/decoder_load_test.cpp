// The decoders read a file as it is loaded, without a device: each range is
// asked for before it is read, going forward, nothing behind the last range
// asked for is read again (the file's bytes there are let go), and the sound
// ends where a range cannot be loaded (a read error, a file cut short).

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "sound/sound_decoder_win.h"
#include "stream_test_support.h"

namespace soundboard {
namespace {

// Loads every range that ends before failFrom, and no other; notes what the
// decoder asked for.
struct FailingLoads {
  std::span<const uint8_t> file;
  size_t failFrom;
  std::vector<std::pair<size_t, size_t>> asked;  // [begin, end) in the file

  LoadBytes Load() {
    return [this](std::span<const uint8_t> range) {
      const size_t begin = size_t(range.data() - file.data());
      asked.emplace_back(begin, begin + range.size());
      return begin + range.size() <= failFrom;
    };
  }
};

class LoadFailsHalfway : public testing::TestWithParam<const char*> {};

TEST_P(LoadFailsHalfway, EndsTheSoundThereAfterAskingForEachRangeInOrder) {
  const std::vector<uint8_t> bytes = ReadFixture(GetParam());
  ASSERT_FALSE(bytes.empty());
  std::unique_ptr<SoundDecoder> whole = MakeSoundDecoder(bytes);
  ASSERT_NE(whole, nullptr);
  const size_t wholeBytes = DecodeAll(*whole).size();

  FailingLoads loads{bytes, bytes.size() / 2, {}};
  std::unique_ptr<SoundDecoder> decoder = MakeSoundDecoder(bytes, loads.Load());
  ASSERT_NE(decoder, nullptr);
  const size_t decodedBytes = DecodeAll(*decoder).size();

  // The sound before the failed range plays, the rest does not.
  EXPECT_GT(decodedBytes, wholeBytes / 5);
  EXPECT_LT(decodedBytes, wholeBytes * 3 / 5);
  ASSERT_FALSE(loads.asked.empty());
  EXPECT_GT(loads.asked.back().second, loads.failFrom) << "the last range asked for is the one that failed";
  for (size_t i = 0; i < loads.asked.size(); ++i) {
    EXPECT_LE(loads.asked[i].second, bytes.size());
    if (i > 0) {
      EXPECT_GE(loads.asked[i].first, loads.asked[i - 1].first) << "asked for a range behind";
    }
  }
}

// One of each decoder: MP3, MP3 in RIFF/WAVE, PCM as it is, PCM through a codec.
INSTANTIATE_TEST_SUITE_P(Files, LoadFailsHalfway,
                         testing::Values("mpeg1_44k_stereo_cbr.mp3", "mp3_in_riff.wav",
                                         "pcm16_44k_stereo.wav", "ima_adpcm_22k_stereo.wav"));

// As a playing file's bytes are held: in chunks, those wholly behind the
// range asked for let go (they read as zeros), as SoundFileBytes does with
// chunks of a mebibyte; small chunks here, so that a small file crosses many.
struct ForgetfulLoads {
  static constexpr size_t kChunk = 4096;
  std::span<const uint8_t> file;
  std::vector<uint8_t> held;  // what the decoder reads
  size_t firstKept = 0;

  LoadBytes Load() {
    return [this](std::span<const uint8_t> range) {
      const size_t begin = size_t(range.data() - held.data());
      for (; firstKept < begin / kChunk; ++firstKept) {
        std::fill_n(held.begin() + firstKept * kChunk, std::min(kChunk, held.size() - firstKept * kChunk), 0);
      }
      const size_t from = firstKept * kChunk;
      std::copy(file.begin() + from, file.begin() + std::max(from, begin + range.size()), held.begin() + from);
      return true;
    };
  }
};

class ChunksLetGo : public testing::TestWithParam<const char*> {};

TEST_P(ChunksLetGo, BehindTheDecoderChangeNothingOfTheSound) {
  const std::vector<uint8_t> bytes = ReadFixture(GetParam());
  ASSERT_GT(bytes.size(), 3 * ForgetfulLoads::kChunk);
  std::unique_ptr<SoundDecoder> whole = MakeSoundDecoder(bytes);
  ASSERT_NE(whole, nullptr);
  const std::vector<uint8_t> wholeSound = DecodeAll(*whole);

  ForgetfulLoads loads{bytes, bytes, 0};
  std::unique_ptr<SoundDecoder> decoder = MakeSoundDecoder(loads.held, loads.Load());
  ASSERT_NE(decoder, nullptr);
  const std::vector<uint8_t> sound = DecodeAll(*decoder);
  EXPECT_EQ(sound.size(), wholeSound.size()) << "the sound ends early or differs in length";
  EXPECT_TRUE(sound == wholeSound) << "the decoder read bytes behind the range it asked for";
}

INSTANTIATE_TEST_SUITE_P(Files, ChunksLetGo,
                         testing::Values("mpeg1_44k_stereo_cbr.mp3", "long_440.mp3", "mp3_in_riff.wav",
                                         "pcm16_44k_stereo.wav", "ima_adpcm_22k_stereo.wav"));

}  // namespace
}  // namespace soundboard
