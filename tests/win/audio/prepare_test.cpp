// Readied once the window shows, the first file plays without the system
// loading anything more for it: the first click sounds as soon as the ones
// after it.

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "sound/system_audio_stream.h"
#include "stream_test_support.h"

namespace soundboard {
namespace {

constexpr ULONGLONG kBoundMs = 30000;
// Readying is taken as done once no module has come for this long.
constexpr ULONGLONG kSettledMs = 3000;

// Waits until more modules than before are loaded and none has come for a
// while; false after the bound.
bool WaitUntilModulesSettle(size_t before) {
  const ULONGLONG deadline = GetTickCount64() + kBoundMs;
  size_t last = LoadedModules().size();
  ULONGLONG since = GetTickCount64();
  while (GetTickCount64() < deadline) {
    Sleep(50);
    const size_t now = LoadedModules().size();
    if (now != last) {
      last = now;
      since = GetTickCount64();
    } else if (now > before && GetTickCount64() - since >= kSettledMs) {
      return true;
    }
  }
  return false;
}

TEST(PreparedStreams, LoadNothingMoreForTheFirstFile) {
  ASSERT_TRUE(SharedRecorder().Started()) << "the sound server's monitor cannot be recorded";
  std::unique_ptr<AudioStreamFactory> streams = MakeSystemAudioStreamFactory();
  const size_t before = LoadedModules().size();
  streams->Prepare();
  ASSERT_TRUE(WaitUntilModulesSettle(before)) << "readying the streams loaded nothing";
  const std::map<HMODULE, std::string> prepared = LoadedModules();

  const size_t mark = SharedRecorder().FramesSoFar();
  EndWitness end;
  std::unique_ptr<AudioStream> first = streams->Open(FixturePath("next_880.mp3"), end.Callback());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(end.WaitFor(20000)) << "the first file did not end";
  EXPECT_TRUE(WaitUntilHeard(mark, 880, 0.3)) << "the first file was not heard";
  first.reset();
  for (const auto& [module, file] : LoadedModules()) {
    EXPECT_TRUE(prepared.contains(module)) << file << " was loaded for the first file";
  }
}

}  // namespace
}  // namespace soundboard
