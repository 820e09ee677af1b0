#include "sound/stream_thread_win.h"

#include <avrt.h>
#include <objbase.h>

#include <algorithm>
#include <vector>

#include "sound/sound_decoder_win.h"
#include "sound/wasapi_output_win.h"

namespace soundboard {
namespace {

// Sound decoded before the device starts: little, so that it starts soon.
constexpr uint32_t kFirstWriteMs = 20;
// How often the thread tops the device's buffer up while it plays: a fraction
// of the buffer, so that a wake-up late by as much again still finds sound
// queued.
constexpr DWORD kTopUpEveryMs = 100;
// A device that takes nothing for this long has failed.
constexpr ULONGLONG kStallMs = 2000;
// How much longer than its queued sound a device may take to play it out
// (its clock may run late on a busy machine) before it counts as done.
constexpr ULONGLONG kDrainSlackMs = 200;
// How much of a file's start is read, at most, to find its sound in.
constexpr size_t kLongestHeadBytes = 16 << 20;

// At least one frame, so that every request decodes something.
size_t FramesFor(const PcmFormat& format, uint32_t milliseconds) {
  return std::max<size_t>(1, size_t(format.sampleRate) * milliseconds / 1000);
}

ULONGLONG MillisecondsOf(const PcmFormat& format, int64_t frames) {
  return ULONGLONG(frames) * 1000 / format.sampleRate;
}

// A decoder for the file, made from its start and its end, which are read
// first: the end at once (tags), the start a chunk at first and twice as much
// each time the sound is not found in it (a long ID3v2 tag may come first).
// So a short file is read whole before it plays, and a long one starts as
// soon. Once made, the decoder reads the rest as it goes.
std::unique_ptr<SoundDecoder> OpenDecoder(SoundFileBytes& bytes) {
  const std::span<const uint8_t> all = bytes.All();
  LoadBytes load = [&bytes](std::span<const uint8_t> range) { return bytes.LoadAhead(range); };
  if (!bytes.Load(all.last(std::min(all.size(), SoundFileBytes::kChunkBytes)))) return nullptr;
  for (size_t head = SoundFileBytes::kChunkBytes;; head *= 2) {
    if (!bytes.Load(all.first(std::min(all.size(), head)))) return nullptr;
    if (std::unique_ptr<SoundDecoder> decoder = MakeSoundDecoder(all, load)) return decoder;
    if (head >= all.size() || head >= kLongestHeadBytes) return nullptr;
  }
}

// The multithreaded COM apartment, for as long as the stream's thread plays.
class ComApartment {
 public:
  ComApartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComApartment() {
    if (joined_) CoUninitialize();
  }
  bool Joined() const { return joined_; }

 private:
  bool joined_;
};

// Scheduling for audio work while the stream's thread plays.
class AudioThreadPriority {
 public:
  AudioThreadPriority() : handle_(AvSetMmThreadCharacteristicsA("Pro Audio", &task_)) {}
  ~AudioThreadPriority() {
    if (handle_) AvRevertMmThreadCharacteristics(handle_);
  }

 private:
  DWORD task_ = 0;
  HANDLE handle_;
};

// Decoded PCM waiting for room in the device. Its buffer is kept from one
// refill to the next.
class PcmQueue {
 public:
  explicit PcmQueue(size_t bytesPerFrame) : bytesPerFrame_(bytesPerFrame) {}
  bool Empty() const { return next_ == bytes_.size(); }
  const uint8_t* Data() const { return bytes_.data() + next_; }
  size_t Frames() const { return (bytes_.size() - next_) / bytesPerFrame_; }
  void Consume(size_t frames) { next_ += frames * bytesPerFrame_; }
  // Decodes until frames frames are waiting; false once the sound has ended.
  bool FillTo(SoundDecoder& decoder, size_t frames) {
    if (Frames() >= frames) return true;
    bytes_.erase(bytes_.begin(), bytes_.begin() + next_);
    next_ = 0;
    return decoder.Decode((frames - Frames()) * bytesPerFrame_, bytes_);
  }

 private:
  size_t bytesPerFrame_;
  std::vector<uint8_t> bytes_;
  size_t next_ = 0;
};

// A sound whose output fails ends like a file that cannot be played; the
// call that failed and its answer go to the debugger's log, where they tell a
// missing device from a refused format from a device that went away.
void TraceOutputFailure(const AudioOutputError& error) {
  OutputDebugStringA(("audio output: " + DescribeAudioOutputError(error) + "\n").c_str());
}

// Stops the device once the thread has begun to sound it, however feeding
// ends, and tells the owner, who may be waiting for the silence.
class SilenceWhenFeedingEnds {
 public:
  SilenceWhenFeedingEnds(StreamControl& control, WasapiOutput& output) : control_(control), output_(output) {}
  ~SilenceWhenFeedingEnds() {
    output_.Stop();
    control_.EndSounding();
  }
  SilenceWhenFeedingEnds(const SilenceWhenFeedingEnds&) = delete;
  SilenceWhenFeedingEnds& operator=(const SilenceWhenFeedingEnds&) = delete;

 private:
  StreamControl& control_;
  WasapiOutput& output_;
};

// Each step ends early when the sound has ended or failed, or the owner has
// paused or released the stream; the control's state tells which of these
// it was (see stream_control_win.h).
class StreamThread {
 public:
  explicit StreamThread(StreamControl& control) : control_(control) {}

  // Everything made here is released when this returns.
  void Play(const SoundFile& file) {
    AudioThreadPriority priority;
    ComApartment com;
    if (!com.Joined()) return;
    const std::unique_ptr<SoundFileBytes> bytes = SoundFileBytes::Make(file);
    if (!bytes) return;
    std::unique_ptr<SoundDecoder> decoder = OpenDecoder(*bytes);
    if (!decoder || control_.Told()) return;
    OpenedOutput opened = WasapiOutput::Open(decoder->Format());
    if (!opened.output) {
      TraceOutputFailure(opened.error);
      return;
    }
    std::unique_ptr<WasapiOutput> output = std::move(opened.output);
    Feed(*decoder, *output);
    // The decoder goes first: its codec stream is kept for the next sound
    // (see AcmConverter), which, when this one was cut off, is opening its
    // decoder now.
    decoder.reset();
    if (output->Failure()) TraceOutputFailure(*output->Failure());
    // Released: cut off, most often by the next sound, whose stream takes the
    // device over (see WasapiOutput::HandOn). Otherwise it is released here.
    if (control_.State() == StreamState::Released) WasapiOutput::HandOn(std::move(output));
  }

 private:
  void Feed(SoundDecoder& decoder, WasapiOutput& output) {
    const PcmFormat& format = decoder.Format();
    PcmQueue queue(format.BytesPerFrame());
    bool more = queue.FillTo(decoder, FramesFor(format, kFirstWriteMs));
    if (queue.Empty()) return;
    const size_t first = std::min<size_t>(queue.Frames(), output.BufferFrames());
    if (!output.Write(queue.Data(), first)) return;
    queue.Consume(first);
    // Started only while neither released nor paused; from here on this
    // thread stops the device as soon as the owner pauses or releases the
    // stream, and at the latest when feeding ends.
    if (!control_.BeginSounding()) return;
    const SilenceWhenFeedingEnds silence(control_, output);
    if (!output.Start()) return;

    // The rest of the buffer is filled at once, then topped up at each wake.
    ULONGLONG lastProgress = GetTickCount64();
    for (;;) {
      for (;;) {
        // The owner's word stops the device before more is decoded; so does
        // a word that came while the device was starting.
        if (control_.Told()) return;
        const int64_t queued = output.QueuedFrames();
        if (queued < 0) return;
        const size_t room = output.BufferFrames() - std::min<size_t>(size_t(queued), output.BufferFrames());
        // Never more at a time than the device still has to play, so that it
        // plays on while this decodes: right after the start the buffer
        // fills in growing steps; once full, each wake takes one step.
        const size_t step = std::min(room, std::max(size_t(queued), first));
        if (more) more = queue.FillTo(decoder, step);
        const size_t frames = std::min(queue.Frames(), step);
        if (frames == 0) break;
        if (!output.Write(queue.Data(), frames)) return;
        queue.Consume(frames);
        lastProgress = GetTickCount64();
        if (frames == room) break;
      }
      if (!more && queue.Empty()) break;
      if (!Wait(kTopUpEveryMs)) return;
      if (GetTickCount64() - lastProgress > kStallMs) return;
    }
    Drain(output, format);
  }

  // Waits until the device has played what it holds, or for as long as that
  // takes should it never say so.
  void Drain(WasapiOutput& output, const PcmFormat& format) {
    const int64_t queued = output.QueuedFrames();
    if (queued <= 0) return;
    const ULONGLONG period = output.PeriodMilliseconds();
    const ULONGLONG deadline = GetTickCount64() + MillisecondsOf(format, queued) + kDrainSlackMs;
    for (;;) {
      const int64_t left = output.QueuedFrames();
      const ULONGLONG now = GetTickCount64();
      if (left <= 0 || now >= deadline) return;
      // Until what is left should have played, and at least a period.
      const ULONGLONG playsFor = std::max(MillisecondsOf(format, left), period);
      if (!Wait(DWORD(std::min(deadline - now, playsFor)))) return;
    }
  }

  // Waits for milliseconds; false when the owner has released or paused the
  // stream meanwhile.
  bool Wait(DWORD milliseconds) {
    return !control_.ToldWithin(milliseconds);
  }

  StreamControl& control_;
};

}  // namespace

void RunStream(std::shared_ptr<SoundFile> file, EndOfFileCallback onEnd, StreamControl& control) {
  try {
    StreamThread(control).Play(*file);
  } catch (...) {
    // Fails like any file that cannot be played.
  }
  file.reset();
  control.ReportEnd(onEnd);
}

void PrepareForFirstStream() {
  try {
    AudioThreadPriority priority;
    ComApartment com;
    if (!com.Joined()) return;
    PrepareMp3Codec();
    // CD sound, which every device takes: opening it loads the device's
    // libraries and connects to the sound system.
    WasapiOutput::Open(PcmFormat{44100, 2, 16, false});
  } catch (...) {
    // Nothing was readied: the first stream does it itself.
  }
}

}  // namespace soundboard
