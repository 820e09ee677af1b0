// A file that stops being readable while it plays, as when its drive goes
// away: another program (here a Linux one) cuts the file short under the
// playing stream. The stream must end its sound, report the end, and leave
// the program able to play the next file.

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "linux_side.h"
#include "stream_test_support.h"

namespace soundboard {
namespace {

// A long tone with many bytes per second, so that the stream reads the file
// a little at a time for many seconds.
constexpr uint32_t kRate = 96000;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBits = 32;
constexpr int kSeconds = 40;
constexpr double kHertz = 440;

constexpr int kBoundMs = 30000;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Writes the tone as a PCM RIFF/WAVE file; false when it cannot.
bool WriteLongTone(const std::string& path) {
  const uint32_t bytesPerFrame = kChannels * kBits / 8;
  const uint32_t dataBytes = kRate * bytesPerFrame * kSeconds;
  std::vector<uint8_t> header;
  header.insert(header.end(), {'R', 'I', 'F', 'F'});
  PutLe(header, 36 + dataBytes, 4);
  header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(header, 16, 4);
  PutLe(header, 1, 2);  // PCM
  PutLe(header, kChannels, 2);
  PutLe(header, kRate, 4);
  PutLe(header, kRate * bytesPerFrame, 4);
  PutLe(header, bytesPerFrame, 2);
  PutLe(header, kBits, 2);
  header.insert(header.end(), {'d', 'a', 't', 'a'});
  PutLe(header, dataBytes, 4);

  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, header.data(), DWORD(header.size()), &written, nullptr);
  // One second of sound, written again and again: 440 Hz fits it exactly.
  std::vector<uint8_t> second;
  for (uint32_t frame = 0; frame < kRate; ++frame) {
    const double value = std::sin(2 * std::numbers::pi * kHertz * frame / kRate) * 0.5 * 2147483647.0;
    for (int channel = 0; channel < kChannels; ++channel) PutLe(second, uint32_t(int32_t(value)), 4);
  }
  for (int s = 0; ok && s < kSeconds; ++s) {
    ok = WriteFile(file, second.data(), DWORD(second.size()), &written, nullptr) && written == second.size();
  }
  CloseHandle(file);
  return ok;
}

// Cuts the file to size bytes from outside this program, as a Linux process
// does it, past every lock and share mode Windows knows of; waits until the
// file has that size.
bool CutFromOutside(const std::string& windowsPath, uint64_t size) {
  const std::string linuxPath = LinuxPath(windowsPath);
  if (linuxPath.empty()) return false;
  if (!StartLinuxCommand("truncate -s " + std::to_string(size) + " '" + linuxPath + "'")) return false;
  const ULONGLONG deadline = GetTickCount64() + kBoundMs;
  for (;;) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data) &&
        (uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow) == size) {
      return true;
    }
    if (GetTickCount64() > deadline) return false;
    Sleep(20);
  }
}

// Polls the recording until it holds sound after mark; false after the bound.
bool WaitUntilLoud(size_t mark) {
  const ULONGLONG deadline = GetTickCount64() + kBoundMs;
  while (SharedRecorder().Since(mark).Loud().Empty()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(20);
  }
  return true;
}

// Deletes the file at the end of the test, once the stream's thread that
// still closes it has let go.
struct DeletedAtEnd {
  std::string path;
  ~DeletedAtEnd() {
    const ULONGLONG deadline = GetTickCount64() + kBoundMs;
    while (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
           GetTickCount64() < deadline) {
      Sleep(20);
    }
  }
};

struct Cut {
  const char* name;
  uint64_t size;  // what is left of the file
};

std::ostream& operator<<(std::ostream& out, const Cut& cut) { return out << cut.name; }

const Cut kCuts[] = {
    {"to nothing", 0},
    {"in the middle of its second mebibyte", 1536 * 1024},
};

class CutWhilePlaying : public testing::TestWithParam<Cut> {};

TEST_P(CutWhilePlaying, EndsTheSoundAndTheNextFilePlays) {
  ASSERT_TRUE(SharedRecorder().Started()) << "the sound server's monitor cannot be recorded";
  const std::string path = FixturePath("cut_while_playing_" + std::to_string(GetCurrentProcessId()) + ".wav");
  const DeletedAtEnd deleted{path};
  ASSERT_TRUE(WriteLongTone(path));

  const size_t mark = SharedRecorder().FramesSoFar();
  EndWitness witness;
  std::unique_ptr<AudioStream> stream = SystemStreams().Open(path, witness.Callback());
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(WaitUntilLoud(mark)) << "the long tone never sounded";
  ASSERT_TRUE(CutFromOutside(path, GetParam().size)) << "the file could not be cut";
  // The file holds 40 s of sound; cut after its first, the stream must end
  // long before that.
  EXPECT_TRUE(witness.WaitFor(kBoundMs)) << "the end of the cut file was not reported";
  stream.reset();
  EXPECT_EQ(witness.Count(), 1);
  EXPECT_LT(SharedRecorder().Since(mark).LoudSeconds(), kSeconds / 2.0) << "the cut file played on";

  // Tells a recorder that stopped from a sound that never came.
  const size_t recordedBefore = SharedRecorder().FramesSoFar();
  const ULONGLONG recorderDeadline = GetTickCount64() + kBoundMs;
  while (SharedRecorder().FramesSoFar() == recordedBefore && GetTickCount64() < recorderDeadline) Sleep(20);
  ASSERT_GT(SharedRecorder().FramesSoFar(), recordedBefore) << "the recorder stopped recording";

  const Played next = PlayToEnd(FixturePath("good_1000.wav"), kBoundMs);
  ASSERT_TRUE(next.opened);
  EXPECT_TRUE(next.ended);
  ASSERT_TRUE(next.marked) << "nothing played after the cut file was heard (the recorder had "
                           << SecondsOf(SharedRecorder().FramesSoFar() - recordedBefore) << " s more)";
  EXPECT_NEAR(next.sound.LoudSeconds(), 0.4, 0.06) << "the good file after it did not play whole";
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutWhilePlaying, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<Cut>& info) {
                           return "Cut" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace soundboard
