// The sound files committed in assets/sounds, read by the program's own MP3
// scanner: one file for every play cell and no other, each a stream of
// MPEG-1 Layer III frames at 44.1 kHz and one constant bitrate from its first
// frame to its end, 0.3 to 10 seconds long. Native only: the names on disk
// are UTF-8, the catalogue's are GBK, and iconv turns the one into the other.

#include <iconv.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "sound/mp3_scan.h"
#include "sound/sound_catalogue.h"

namespace soundboard {
namespace {

namespace fs = std::filesystem;

std::string Utf8FromGbk(std::string_view gbk) {
  iconv_t convert = iconv_open("UTF-8", "GB18030");
  std::string in(gbk);
  std::string out(in.size() * 2, '\0');
  char* from = in.data();
  size_t fromLeft = in.size();
  char* to = out.data();
  size_t toLeft = out.size();
  const size_t done = iconv(convert, &from, &fromLeft, &to, &toLeft);
  iconv_close(convert);
  if (done == size_t(-1)) return {};
  out.resize(out.size() - toLeft);
  return out;
}

std::vector<std::string> PlayedFiles() {
  std::vector<std::string> names;
  for (const SoundCell& cell : SoundCatalogue()) {
    if (cell.action == CellAction::PlayFile) names.push_back(Utf8FromGbk(cell.fileName));
  }
  return names;
}

const fs::path kSounds = SOUNDBOARD_SOUNDS_DIR;

TEST(ShippedSoundFiles, OneFileForEveryPlayCellAndNoOther) {
  const std::vector<std::string> played = PlayedFiles();
  ASSERT_EQ(played.size(), 46u);
  std::set<std::string> onDisk;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSounds)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".mp3" || extension == ".wav") onDisk.insert(entry.path().filename().string());
  }
  EXPECT_EQ(onDisk, std::set<std::string>(played.begin(), played.end()));
}

class ShippedSoundFile : public testing::TestWithParam<std::string> {};

TEST_P(ShippedSoundFile, IsOneConstantBitrateMpeg1StreamOfTheRightLength) {
  std::ifstream in(kSounds / GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<Mp3Stream> stream = LocateMp3Stream(file);
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(stream->format.version, MpegVersion::Mpeg1);
  EXPECT_EQ(stream->format.sampleRate, 44100);
  EXPECT_GT(stream->firstFrame, 0u) << "no LAME tag frame in front: the encoder delay would sound";

  size_t offset = stream->firstFrame;
  int frames = 0;
  std::set<int> bitrates;
  while (const size_t length = NextMp3Frame(file, *stream, offset)) {
    bitrates.insert(ParseMp3FrameHeader(std::span(file).subspan(offset))->bitrateKbps);
    offset += length;
    ++frames;
  }
  EXPECT_EQ(offset, stream->audioEnd) << "bytes after the last frame";
  EXPECT_EQ(bitrates.size(), 1u);
  const double seconds = frames * 1152.0 / 44100;
  EXPECT_GE(seconds, 0.3);
  EXPECT_LE(seconds, 10.1);  // LAME pads the last frame and adds its delay
}

INSTANTIATE_TEST_SUITE_P(Board, ShippedSoundFile, testing::ValuesIn(PlayedFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return "Cell" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace soundboard
