// The sound files in dist/, as the program meets them beside itself: every
// play cell finds its file under the name the catalogue gives (GBK, code
// page 936), no other sound file lies there, and each file decodes through
// the program's own decoder to a short sound that starts at once, stays
// below -1 dBFS and is not silent.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sound/sound_catalogue.h"
#include "sound/sound_decoder_win.h"

namespace soundboard {
namespace {

// dist/ of this build tree, as a Windows path (Wine's drive Z: is the root).
std::string DistFolder() {
  std::string path = "Z:" SOUNDBOARD_DIST_DIR;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::vector<std::string> PlayedFiles() {
  std::vector<std::string> names;
  for (const SoundCell& cell : SoundCatalogue()) {
    if (cell.action == CellAction::PlayFile) names.emplace_back(cell.fileName);
  }
  return names;
}

std::set<std::string> FilesMatching(const std::string& pattern) {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((DistFolder() + "\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.insert(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

TEST(ShippedSounds, EveryPlayCellFindsItsFileAndNoOtherSoundLiesBesideTheProgram) {
  const std::vector<std::string> played = PlayedFiles();
  ASSERT_EQ(played.size(), 46u);
  for (const std::string& name : played) {
    EXPECT_NE(GetFileAttributesA((DistFolder() + "\\" + name).c_str()), INVALID_FILE_ATTRIBUTES)
        << "missing: " << name;
  }
  std::set<std::string> sounds = FilesMatching("*.mp3");
  sounds.merge(FilesMatching("*.wav"));
  EXPECT_EQ(sounds, std::set<std::string>(played.begin(), played.end()));
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::vector<uint8_t> bytes;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size)) {
    bytes.resize(size_t(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr)) read = 0;
    bytes.resize(read);
  }
  CloseHandle(file);
  return bytes;
}

class ShippedSound : public testing::TestWithParam<std::string> {};

TEST_P(ShippedSound, DecodesToAShortSoundThatStartsAtOnceBelowMinusOneDbfs) {
  const std::vector<uint8_t> bytes = ReadWhole(DistFolder() + "\\" + GetParam());
  ASSERT_FALSE(bytes.empty());
  std::unique_ptr<SoundDecoder> decoder = MakeSoundDecoder(bytes);
  ASSERT_NE(decoder, nullptr);
  const PcmFormat format = decoder->Format();
  ASSERT_EQ(format.sampleRate, 44100u);
  ASSERT_EQ(format.bitsPerSample, 16);
  ASSERT_FALSE(format.isFloat);

  std::vector<uint8_t> pcm;
  while (decoder->Decode(format.BytesPerSecond() / 20, pcm)) {
  }
  const size_t count = pcm.size() / 2;
  std::vector<int> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = int16_t(pcm[2 * i] | pcm[2 * i + 1] << 8);
  const double seconds = double(count / format.channels) / format.sampleRate;
  EXPECT_GE(seconds, 0.3);
  EXPECT_LE(seconds, 10.0);

  // Starts: the first sample at -40 dBFS or above.
  const auto first = std::find_if(samples.begin(), samples.end(), [](int s) { return std::abs(s) >= 328; });
  ASSERT_NE(first, samples.end()) << "silent";
  const double start = double((first - samples.begin()) / format.channels) / format.sampleRate;
  EXPECT_LE(start, 0.020);

  int peak = 0;
  double energy = 0;
  for (int s : samples) {
    peak = std::max(peak, std::abs(s));
    energy += double(s) * s;
  }
  EXPECT_LE(20 * std::log10(peak / 32768.0), -1.0);
  // Not silent: a sound levelled to a stage loudness is far above -45 dBFS RMS.
  EXPECT_GT(10 * std::log10(energy / count / (32768.0 * 32768.0)), -45.0);
}

INSTANTIATE_TEST_SUITE_P(Board, ShippedSound, testing::ValuesIn(PlayedFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return "Cell" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace soundboard
