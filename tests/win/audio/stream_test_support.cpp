/*
 * Helpers for the stream tests that judge sound only from the shared monitor recording, scanned in
 * 10 ms windows. HeardIn tests one window for a tone; FirstHeard, LastHeard, HeardSeconds and
 * GapEdgesSeconds scan forward from a frame. The wait functions poll SharedRecorder().Since(mark)
 * until the recording shows a tone or a quiet tail, or a timeout passes. PlayToEnd ties these
 * together: it notes the mark, plays a file, waits for its end and for quiet, releases the stream,
 * then plays the marker and keeps the recording up to where the marker begins.
 */
#include "stream_test_support.h"

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "sound/system_audio_stream.h"

namespace soundboard {
namespace {

constexpr double kWindowSeconds = 0.01;
// The marker lasts 0.2 s (make_fixtures.sh). A busy machine may cut its sound
// into pieces, and a window that holds only a little of it does not count, so
// a quarter of it heard is taken as heard: nothing else sounds at its pitch.
constexpr double kMarkerHeardSeconds = 0.05;
constexpr int kMarkerTimeoutMs = 20000;
constexpr DWORD kPollMs = 10;
// Heard out: quiet this long at the end of the recording.
constexpr double kQuietAfterSeconds = 0.15;
constexpr int kHeardOutTimeoutMs = 5000;

// Only channel 0 is measured, in the single window that starts at the frame at.
bool HeardIn(const RecordedSound& sound, size_t at, double hertz) {
  const size_t window = FramesIn(kWindowSeconds);
  return sound.Amplitude(0, at, at + window, hertz) > kLoudThreshold;
}

}  // namespace

std::map<HMODULE, std::string> LoadedModules() {
  std::vector<HMODULE> modules(1024);
  DWORD needed = 0;
  if (!K32EnumProcessModules(GetCurrentProcess(), modules.data(), DWORD(modules.size() * sizeof(HMODULE)),
                             &needed)) {
    return {};
  }
  // needed may report more modules than the 1024 slots hold; the list is clamped to the slots
  // filled.
  modules.resize(std::min<size_t>(modules.size(), needed / sizeof(HMODULE)));
  std::map<HMODULE, std::string> loaded;
  for (HMODULE module : modules) {
    char file[MAX_PATH] = "";
    GetModuleFileNameA(module, file, MAX_PATH);
    loaded.emplace(module, file);
  }
  return loaded;
}

std::string FixturePath(const std::string& name) {
  char module[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder(module, length);
  // With no backslash, npos + 1 wraps to 0 and the folder is empty.
  folder.resize(folder.find_last_of('\\') + 1);
  return folder + "fixtures\\" + name;
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream file(FixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> DecodeAll(SoundDecoder& decoder) {
  std::vector<uint8_t> pcm;
  // A twentieth of a second: at 176400 bytes per second this is 8820 bytes; the loop ends when
  // Decode returns false.
  const size_t piece = decoder.Format().BytesPerSecond() / 20;
  while (decoder.Decode(piece, pcm)) {
  }
  return pcm;
}

EndOfFileCallback EndWitness::Callback() {
  // The callback captures this, so the witness must outlive the stream that calls it.
  return [this] {
    std::lock_guard lock(mutex_);
    ++count_;
    ended_.notify_all();
  };
}

bool EndWitness::WaitFor(int milliseconds) {
  std::unique_lock lock(mutex_);
  // The predicate also catches a callback that ran before the wait began; true once at least one
  // was counted.
  return ended_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return count_ > 0; });
}

int EndWitness::Count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

AudioStreamFactory& SystemStreams() {
  static std::unique_ptr<AudioStreamFactory> factory = MakeSystemAudioStreamFactory();
  return *factory;
}

std::optional<size_t> FirstHeard(const RecordedSound& sound, double hertz, size_t from) {
  const size_t window = FramesIn(kWindowSeconds);
  // A last window shorter than a full one is never tested.
  for (size_t at = from; at + window <= sound.Frames(); at += window) {
    if (HeardIn(sound, at, hertz)) return at;
  }
  return std::nullopt;
}

double HeardSeconds(const RecordedSound& sound, double hertz, size_t from) {
  const size_t window = FramesIn(kWindowSeconds);
  size_t heard = 0;
  for (size_t at = from; at + window <= sound.Frames(); at += window) {
    if (HeardIn(sound, at, hertz)) ++heard;
  }
  return heard * kWindowSeconds;
}

double GapEdgesSeconds(const RecordedSound& sound, double hertz, size_t from) {
  const size_t window = FramesIn(kWindowSeconds);
  int pieces = 0;
  bool inPiece = false;
  for (size_t at = from; at + window <= sound.Frames(); at += window) {
    const bool heard = HeardIn(sound, at, hertz);
    if (heard && !inPiece) ++pieces;
    inPiece = heard;
  }
  // Each gap has two partly heard edge windows: three pieces mean two gaps, so 4 windows, 0.04 s.
  return pieces > 1 ? 2 * (pieces - 1) * kWindowSeconds : 0;
}

void ExpectHeardFor(const RecordedSound& sound, double hertz, double seconds, double tolerance, size_t from) {
  const double heard = HeardSeconds(sound, hertz, from);
  const double gapEdges = GapEdgesSeconds(sound, hertz, from);
  EXPECT_GE(heard, seconds - tolerance) << "the tone of " << hertz << " Hz was cut short";
  EXPECT_LE(heard, seconds + tolerance + gapEdges)
      << "the tone of " << hertz << " Hz was heard longer than it lasts (gaps' edges allowed for: " << gapEdges
      << " s)";
}

std::optional<size_t> LastHeard(const RecordedSound& sound, double hertz, size_t from) {
  const size_t window = FramesIn(kWindowSeconds);
  std::optional<size_t> last;
  for (size_t at = from; at + window <= sound.Frames(); at += window) {
    if (HeardIn(sound, at, hertz)) last = at + window;
  }
  return last;
}

void WaitUntilHeardOut(size_t mark) {
  MonitorRecorder& recorder = SharedRecorder();
  const size_t quiet = FramesIn(kQuietAfterSeconds);
  // The recording must grow past its length at the call by the quiet span: 48000 frames since mark
  // plus 7200 quiet frames at 48 kHz asks for 55200.
  const size_t minFrames = recorder.FramesSoFar() - mark + quiet;
  const ULONGLONG deadline = GetTickCount64() + kHeardOutTimeoutMs;
  while (GetTickCount64() < deadline) {
    const RecordedSound sound = recorder.Since(mark);
    // Nothing loud in the last quiet frames; after the timeout the function simply returns.
    if (sound.Frames() >= minFrames && sound.Loud(sound.Frames() - quiet).Empty()) return;
    Sleep(kPollMs);
  }
}

bool WaitUntilHeard(size_t mark, double hertz, double seconds, int timeoutMs) {
  MonitorRecorder& recorder = SharedRecorder();
  const size_t window = FramesIn(kWindowSeconds);
  // Rounded to whole windows: 0.05 s gives 5.5, so 5 windows.
  const size_t wanted = size_t(seconds / kWindowSeconds + 0.5);
  size_t heard = 0, at = 0;
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeoutMs);
  for (;;) {
    const RecordedSound sound = recorder.Since(mark);
    // at persists across polls, so a window counted once is not counted again.
    for (; at + window <= sound.Frames(); at += window) {
      if (HeardIn(sound, at, hertz)) ++heard;
    }
    if (heard >= wanted) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollMs);
  }
}

std::optional<RecordedSound> RecordUpToMarker(size_t mark) {
  EndWitness end;
  std::unique_ptr<AudioStream> marker = SystemStreams().Open(FixturePath("marker_3000.wav"), end.Callback());
  if (!marker) return std::nullopt;
  const bool heard = WaitUntilHeard(mark, kMarkerHertz, kMarkerHeardSeconds, kMarkerTimeoutMs);
  // The marker is let finish even once heard, then released.
  end.WaitFor(kMarkerTimeoutMs);
  marker.reset();
  if (!heard) return std::nullopt;
  const RecordedSound sound = SharedRecorder().Since(mark);
  const std::optional<size_t> begins = FirstHeard(sound, kMarkerHertz);
  if (!begins) return std::nullopt;
  // The window before the marker's first may hold its onset too.
  return sound.Prefix(*begins >= FramesIn(kWindowSeconds) ? *begins - FramesIn(kWindowSeconds) : 0);
}

Played PlayToEnd(const std::string& path, int timeoutMs) {
  MonitorRecorder& recorder = SharedRecorder();
  const size_t mark = recorder.FramesSoFar();
  EndWitness witness;
  Played played;
  std::unique_ptr<AudioStream> stream = SystemStreams().Open(path, witness.Callback());
  played.opened = stream != nullptr;
  if (stream) {
    played.ended = witness.WaitFor(timeoutMs);
    WaitUntilHeardOut(mark);
    stream.reset();
  }
  // Counted after the release, so an extra callback during the release shows up.
  played.endCalls = witness.Count();
  // Runs even when the stream did not open, so the marker still ends what was recorded.
  if (std::optional<RecordedSound> sound = RecordUpToMarker(mark)) {
    played.marked = true;
    played.sound = std::move(*sound);
  }
  return played;
}

void PlayWholeFixture(const std::string& name, double seconds, Played& played) {
  ASSERT_TRUE(SharedRecorder().Started()) << "the sound server's monitor cannot be recorded";
  // The file's length plus 20 s: 2.5 s gives 22500 ms.
  played = PlayToEnd(FixturePath(name), int(seconds * 1000) + 20000);
  ASSERT_TRUE(played.opened);
  ASSERT_TRUE(played.marked) << "the marker after the file was not heard";
  EXPECT_TRUE(played.ended) << "the end of the file was not reported";
  EXPECT_EQ(played.endCalls, 1);
  ASSERT_FALSE(played.sound.Loud().Empty()) << "nothing was heard";
}

}  // namespace soundboard
