// A stream's thread stuck in a read (a network share that stops answering)
// when the program ends: the end waits for it a few seconds only, the static
// objects are destroyed, and then the read returns. The thread goes on with
// the file it was opening (the codec table among what it touches) and must
// not crash the ending process.
//
// The child process (this program, run again with STUCK_STREAM_CHILD set) is
// the ending program; the parent watches its exit code.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "sound/audio_stream.h"
#include "sound/sound_decoder_win.h"
#include "sound/sound_file_win.h"
#include "sound/system_audio_stream.h"
#include "stream_test_support.h"

namespace soundboard {
namespace {

HANDLE g_blocked = nullptr;   // set once a read is held
HANDLE g_release = nullptr;   // set to let the held read go on
HANDLE g_reader = nullptr;    // the held thread

bool HoldTheRead() {
  if (g_reader) return true;  // one read held; later ones run
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_reader, SYNCHRONIZE, FALSE, 0);
  SetEvent(g_blocked);
  WaitForSingleObject(g_release, INFINITE);
  return true;
}

// Runs after every static object made in the test has been destroyed (it was
// registered before any of them): what a bad heap reuses of freed memory is
// scribbled over, then the read goes on, and the process waits for the
// thread to finish its job.
void AfterStaticDestruction() {
  for (int i = 0; i < 20000; ++i) {
    for (size_t size : {size_t(40), size_t(48), size_t(64), size_t(96)}) {
      void* block = std::malloc(size);
      if (block) std::memset(block, 0xFE, size);  // kept: the process ends
    }
  }
  SetEvent(g_release);
  if (g_reader) WaitForSingleObject(g_reader, 20000);
}

TEST(StuckStreamChild, EndsWhileAReadIsHeld) {
  if (!std::getenv("STUCK_STREAM_CHILD")) GTEST_SKIP() << "run by StuckStream only";
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);  // a crash ends the child at once
  std::atexit(AfterStaticDestruction);
  g_blocked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The codec table holds the MP3 codec from here on, as after the first sound.
  ASSERT_TRUE(PrepareMp3Codec());
  SetChunkReadHookForTests(HoldTheRead);
  std::unique_ptr<AudioStreamFactory> streams = MakeSystemAudioStreamFactory();
  EndWitness ended;
  std::unique_ptr<AudioStream> stream = streams->Open(FixturePath("mpeg1_44k_stereo_cbr.mp3"), ended.Callback());
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(WaitForSingleObject(g_blocked, 30000), WAIT_OBJECT_0) << "the stream's read is held";
  stream.reset();   // the Player's Stop at the program's end
  streams.reset();  // the pool waits its few seconds, then gives up on the thread
}

TEST(StuckStream, AReadThatReturnsAfterTheEndHasBegunCrashesNothing) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" --gtest_filter=StuckStreamChild.EndsWhileAReadIsHeld";
  SetEnvironmentVariableA("STUCK_STREAM_CHILD", "1");
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION child = {};
  const BOOL started =
      CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableA("STUCK_STREAM_CHILD", nullptr);
  ASSERT_TRUE(started);
  const DWORD waited = WaitForSingleObject(child.hProcess, 90000);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 1);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the child ended";
  EXPECT_EQ(code, 0u) << std::hex << "the child's exit code: 0x" << code;
}

}  // namespace
}  // namespace soundboard
