// Codec streams kept from one sound for the next of the same format: a sound
// cut off part-way leaves its stream mid-file, and the next sound must still
// decode from its own start, exactly as on a new stream.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sound/acm_converter_win.h"
#include "sound/riff_wave.h"
#include "sound/sound_decoder_win.h"
#include "stream_test_support.h"

namespace soundboard {
namespace {

// Every kind of file whose sound goes through a codec of the system.
const char* const kCodecFiles[] = {
    "mpeg1_44k_stereo_cbr.mp3", "mpeg2_24k_stereo_vbr.mp3", "mp3_in_riff.wav",
    "ima_adpcm_22k_stereo.wav", "ms_adpcm_44k_mono.wav",    "alaw_8k_mono.wav",
};

class KeptCodecStream : public testing::TestWithParam<const char*> {};

TEST_P(KeptCodecStream, DecodesTheNextSoundFromItsStartAfterOneCutOffPartWay) {
  const std::vector<uint8_t> bytes = ReadFixture(GetParam());
  std::unique_ptr<SoundDecoder> first = MakeSoundDecoder(bytes);
  ASSERT_NE(first, nullptr);
  const std::vector<uint8_t> whole = DecodeAll(*first);
  first.reset();
  ASSERT_GT(whole.size(), 0u);

  // Cut off after a tenth of a second; its codec stream is kept.
  std::unique_ptr<SoundDecoder> cut = MakeSoundDecoder(bytes);
  ASSERT_NE(cut, nullptr);
  std::vector<uint8_t> part;
  ASSERT_TRUE(cut->Decode(cut->Format().BytesPerSecond() / 10, part));
  ASSERT_LT(part.size(), whole.size());
  cut.reset();

  std::unique_ptr<SoundDecoder> next = MakeSoundDecoder(bytes);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(DecodeAll(*next), whole);
}

INSTANTIATE_TEST_SUITE_P(Files, KeptCodecStream, testing::ValuesIn(kCodecFiles),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return "File" + std::to_string(info.index);
                         });

// Converters of one IMA ADPCM format, straight on the codec.
class AdpcmConverters : public testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadFixture("ima_adpcm_22k_stereo.wav");
    const std::optional<WaveFile> wave = ParseRiffWave(bytes_);
    ASSERT_TRUE(wave);
    wave_ = *wave;
    // What earlier tests kept of this format is taken, and closed unused.
    for (int i = 0; i < 4; ++i) {
      std::unique_ptr<AcmConverter> converter = Open();
      ASSERT_NE(converter, nullptr);
      if (!converter->TookKeptStream()) return;
      drained_.push_back(std::move(converter));
    }
    FAIL() << "more than two streams were kept";
  }
  void TearDown() override { drained_.clear(); }

  std::unique_ptr<AcmConverter> Open() { return AcmConverter::Open(wave_.formatChunk, /*blockAligned=*/true); }

  // Converts the file's first block.
  void ConvertABlock(AcmConverter& converter) {
    std::vector<uint8_t> out;
    const std::span<const uint8_t> block(bytes_.data() + wave_.dataOffset, wave_.blockAlign);
    ASSERT_TRUE(converter.Convert(block, converter.OutputBound(block.size()), false, out));
    ASSERT_GT(out.size(), 0u);
  }

  std::vector<uint8_t> bytes_;
  WaveFile wave_{};
  std::vector<std::unique_ptr<AcmConverter>> drained_;
};

TEST_F(AdpcmConverters, TheNextOneTakesTheStreamOfOneThatConverted) {
  std::unique_ptr<AcmConverter> used = Open();
  EXPECT_FALSE(used->TookKeptStream());
  ConvertABlock(*used);
  used.reset();
  EXPECT_TRUE(Open()->TookKeptStream());
}

TEST_F(AdpcmConverters, AStreamThatConvertedNothingIsClosed) {
  Open().reset();
  EXPECT_FALSE(Open()->TookKeptStream());
}

TEST_F(AdpcmConverters, AtMostTwoAreKept) {
  std::vector<std::unique_ptr<AcmConverter>> converters;
  for (int i = 0; i < 3; ++i) {
    converters.push_back(Open());
    ASSERT_NE(converters.back(), nullptr);
    ConvertABlock(*converters.back());
  }
  converters.clear();
  for (int i = 0; i < 3; ++i) converters.push_back(Open());
  EXPECT_TRUE(converters[0]->TookKeptStream());
  EXPECT_TRUE(converters[1]->TookKeptStream());
  EXPECT_FALSE(converters[2]->TookKeptStream());
}

}  // namespace
}  // namespace soundboard
