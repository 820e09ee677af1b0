// What fails inside the Player never reaches its caller (the window's message
// handling): a stream that throws on open or pause, a worker thread that
// cannot start. Each leaves nothing playing and the Player working.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>

#include "fake_audio_streams.h"
#include "sound/player.h"
#include "sound/playback_events.h"

namespace soundboard {
namespace {

using testing::FakeAudioStreams;
using Log = std::vector<std::string>;

const std::string a = "a.mp3", b = "b.mp3";

// What a stream throws, by the path's name.
void ThrowFor(const std::string& path) {
  if (path == "bad_alloc") throw std::bad_alloc();
  if (path == "system_error") {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  }
  if (path == "runtime_error") throw std::runtime_error("codec");
  if (path == "int") throw 42;
}
const char* const kThrowers[] = {"bad_alloc", "system_error", "runtime_error", "int"};

// A stream of the fake whose Pause throws when its path says so.
class PauseThrows : public AudioStream {
 public:
  PauseThrows(std::unique_ptr<AudioStream> inner, std::string throws)
      : inner(std::move(inner)), throws(std::move(throws)) {}
  void Pause() override {
    inner->Pause();
    ThrowFor(throws);
  }

 private:
  std::unique_ptr<AudioStream> inner;
  std::string throws;
};

// The fake, but Open throws for the paths above, and "pause:<what>" opens a
// stream whose Pause throws <what>.
class ThrowingStreams : public AudioStreamFactory {
 public:
  std::unique_ptr<AudioStream> Open(const std::string& path, EndOfFileCallback onEnd) override {
    ThrowFor(path);
    const std::string pause = "pause:";
    if (path.rfind(pause, 0) == 0) {
      return std::make_unique<PauseThrows>(fake.Open(path, std::move(onEnd)), path.substr(pause.size()));
    }
    return fake.Open(path, std::move(onEnd));
  }

  FakeAudioStreams fake;
};

class Thrower : public ::testing::TestWithParam<const char*> {};

TEST_P(Thrower, OpenThatThrowsIsAFileThatCannotPlay) {
  const std::string throws = GetParam();
  ThrowingStreams streams;
  {
    Player player(streams);
    player.Play({a}, 1);
    EXPECT_NO_THROW(player.Play({throws}, 1));
    EXPECT_EQ(streams.fake.OpenStreams(), 0u) << "the sound before still plays";
    EXPECT_NO_THROW(player.Pause());
    // From the worker too: the list goes on with the next file.
    EXPECT_NO_THROW(player.Play({a, throws, b}, 1));
    ASSERT_TRUE(streams.fake.EndOpenStream());
    ASSERT_TRUE(streams.fake.WaitForLog(5)) << ::testing::PrintToString(streams.fake.Log());
    EXPECT_EQ(streams.fake.Log(),
              (Log{"open a.mp3", "close a.mp3", "open a.mp3", "close a.mp3", "open b.mp3"}));
  }
  EXPECT_EQ(streams.fake.OpenStreams(), 0u);
  EXPECT_EQ(streams.fake.Faults(), Log{});
}

TEST_P(Thrower, PauseThatThrowsReleasesTheSound) {
  const std::string path = std::string("pause:") + GetParam();
  ThrowingStreams streams;
  Player player(streams);
  player.Play({path}, 1);
  EXPECT_NO_THROW(player.Pause());
  EXPECT_EQ(streams.fake.OpenStreams(), 0u) << "a pause that failed left the sound playing";
  EXPECT_NO_THROW(player.Pause());
  streams.fake.CallBegins();
  player.Play({b}, 1);
  streams.fake.CallEnded();
  EXPECT_EQ(streams.fake.Log(), (Log{"open " + path, "pause " + path, "close " + path, "open b.mp3"}));
  EXPECT_EQ(streams.fake.Faults(), Log{});
}

INSTANTIATE_TEST_SUITE_P(Player, Thrower, ::testing::ValuesIn(kThrowers));

TEST(Player, WorkerThatCannotStartLeavesNothingPlaying) {
  FakeAudioStreams streams;
  std::atomic<bool> outOfThreads = true;
  Player player(streams, [&](std::function<void()> body) {
    if (outOfThreads) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(body));
  });
  EXPECT_NO_THROW(player.Play({a}, 1));
  EXPECT_EQ(streams.Log(), Log{}) << "a file opened with no worker to end it";
  EXPECT_NO_THROW(player.Pause());
  EXPECT_NO_THROW(player.Stop());
  EXPECT_NO_THROW(player.Play({a, b}, 1));
  EXPECT_EQ(streams.Log(), Log{});
  // The next Play that gets its thread plays, and moves on from file to file.
  outOfThreads = false;
  player.Play({a, b}, 1);
  ASSERT_TRUE(streams.EndOpenStream());
  ASSERT_TRUE(streams.WaitForLog(3));
  player.Stop();
  EXPECT_EQ(streams.Log(), (Log{"open a.mp3", "close a.mp3", "open b.mp3", "close b.mp3"}));
  EXPECT_EQ(streams.Faults(), Log{});
}

// A stream's thread pushes its end where an exception has nowhere to go, and
// a release that lost its EndWorker would wait forever: a push cannot fail.
static_assert(noexcept(std::declval<PlaybackEvents&>().Push(PlaybackEvent::EndOfFile)));

TEST(PlaybackEvents, EverythingAfterEndWorkerEndsTheWorker) {
  PlaybackEvents events;
  events.Push(PlaybackEvent::EndOfFile);
  events.Push(PlaybackEvent::EndWorker);
  events.Push(PlaybackEvent::EndOfFile);
  EXPECT_EQ(events.Take(), PlaybackEvent::EndOfFile);
  EXPECT_EQ(events.Take(), PlaybackEvent::EndWorker);
  EXPECT_EQ(events.Take(), PlaybackEvent::EndWorker);
  EXPECT_EQ(events.TakeUntil(std::chrono::steady_clock::now()), std::nullopt);
}

}  // namespace
}  // namespace soundboard
