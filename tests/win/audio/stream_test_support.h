#pragma once
// What the audio stream tests share: where the generated sound files are, a
// witness of a stream's end-of-file callback, waiting for what the recording
// shows, and playing a file to its end while recording.
//
// Nothing here reads the clock to decide what was heard: the recorder may run
// late on a busy machine, so the tests wait until the recording itself shows
// what they expect (a tone heard, the marker after the sound under test),
// each wait bounded by a generous timeout.

#include <windows.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "monitor_recorder.h"
#include "sound/audio_stream.h"
#include "sound/sound_decoder_win.h"

namespace soundboard {

// The generated file name in the folder "fixtures" beside the test program.
std::string FixturePath(const std::string& name);

// The whole content of that file.
std::vector<uint8_t> ReadFixture(const std::string& name);

// Decodes until the decoder says the sound has ended, in the pieces (a
// twentieth of a second) that the stream asks for.
std::vector<uint8_t> DecodeAll(SoundDecoder& decoder);

// Counts a stream's end-of-file callbacks; lets the test wait for the first.
class EndWitness {
 public:
  EndOfFileCallback Callback();
  bool WaitFor(int milliseconds);
  int Count() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  int count_ = 0;
};

// The modules loaded in this process, by their files.
std::map<HMODULE, std::string> LoadedModules();

// The factory under test: the Windows system stream.
AudioStreamFactory& SystemStreams();

// The marker's tone: far above every test tone.
constexpr double kMarkerHertz = 3000;

// Where a tone of hertz is first and last heard at or after from, in 10 ms
// windows (one past its last window for LastHeard); nullopt when it is not.
std::optional<size_t> FirstHeard(const RecordedSound& sound, double hertz, size_t from = 0);
std::optional<size_t> LastHeard(const RecordedSound& sound, double hertz, size_t from = 0);

// How long the tone of hertz is heard at or after from, in 10 ms windows: a
// gap (the sound server starved for a moment on a busy machine) delays sound
// without losing it, so this is the length of what was played.
double HeardSeconds(const RecordedSound& sound, double hertz, size_t from = 0);

// How much longer HeardSeconds may find a tone than it lasts because gaps cut
// it into pieces: the window at each edge of a gap holds it only in part, yet
// counts whole.
double GapEdgesSeconds(const RecordedSound& sound, double hertz, size_t from = 0);

// Expects the tone of hertz, from the frame from on, to be heard for as long
// as seconds, give or take tolerance, and the gaps' edges on the long side.
void ExpectHeardFor(const RecordedSound& sound, double hertz, double seconds, double tolerance, size_t from = 0);

// Waits until the recording since mark holds seconds of the tone of hertz.
bool WaitUntilHeard(size_t mark, double hertz, double seconds, int timeoutMs = 20000);

// Waits until what has been played so far is heard out: the recording since
// mark has grown by a little and ends in quiet (bounded by a timeout).
// Releasing a stream that has reported its end before that would drop its
// last samples on their way through the sound server.
void WaitUntilHeardOut(size_t mark);

// Plays the marker (a short tone of kMarkerHertz) to its end and waits until
// the recording since mark holds it whole. Returns the recording since mark
// cut where the marker begins: everything played before the marker, complete.
// nullopt when the marker was never heard.
std::optional<RecordedSound> RecordUpToMarker(size_t mark);

// Plays path to its end (or until timeoutMs), waits until what it played has
// been heard out, releases the stream and records up to the marker.
struct Played {
  bool opened = false;
  bool ended = false;     // the end was reported within the timeout
  int endCalls = 0;       // end-of-file callbacks, counted after the release
  bool marked = false;    // the marker was heard: sound below is complete
  RecordedSound sound{{}};
};
Played PlayToEnd(const std::string& path, int timeoutMs);

// Plays the fixture name, which lasts seconds, to its end and checks what
// every case about a whole file asks first: it opened, the marker after it
// was heard, its end was reported once, and something sounded. Call it as
// ASSERT_NO_FATAL_FAILURE(PlayWholeFixture(name, seconds, played)).
void PlayWholeFixture(const std::string& name, double seconds, Played& played);

}  // namespace soundboard
