#include "sound/system_audio_stream.h"

#include <memory>

#include "sound/sound_file_win.h"
#include "sound/stream_control_win.h"
#include "sound/stream_thread_pool_win.h"
#include "sound/stream_thread_win.h"
#include "sound/wasapi_output_win.h"

// One stream per file. Open runs on the caller's thread and only opens the
// file; the rest runs on the stream's thread (see stream_thread_win.h). The
// device is started anew for each file, with its first sound already
// written: it sounds sooner than a device kept running, whose queued silence
// would play first. Releasing a stream wakes its thread, which stops the
// device at once, and returns once it has (or after a moment, should the
// device hang in a call: see StreamControl): the thread empties the device
// afterwards and hands it on to the next stream (WasapiOutput::HandOn), or
// releases it, which under Wine takes longer than the rest of a Play
// together; the factory waits for that at its end (for a few seconds at
// most, see stream_thread_pool_win.h).
//
// Which thread makes, uses and releases what:
//
// - The caller's thread (the Player's: the user-interface thread or the
//   playback's worker) opens the file handle (SoundFile) and makes the
//   state the stream's thread waits on (StreamControl). Through the stream
//   object it only ever calls StreamControl::Pause and Release, which wake
//   the stream's thread and wait, a moment at most, until it has stopped the
//   device. It never calls the device itself.
// - The stream's thread (one of the pool's) does everything else, in this
//   order, and undoes it in reverse before it takes its next job: joins the
//   multithreaded COM apartment (CoInitializeEx ... CoUninitialize); reads
//   the file into the memory it sets aside for it (SoundFileBytes);
//   opens (or takes over from an earlier stream), uses and closes (or keeps
//   for a later stream) the ACM codec streams (AcmConverter); creates
//   (or takes over from a stream released before), uses and releases (or
//   hands on to the next stream) IMMDeviceEnumerator, IMMDevice, IAudioClient
//   and IAudioRenderClient (WasapiOutput); closes the file handle; and
//   reports the end.
// - The StreamControl lives as long as either side holds it.

namespace soundboard {
namespace {

class SystemAudioStream final : public AudioStream {
 public:
  SystemAudioStream(std::unique_ptr<SoundFile> file, EndOfFileCallback onEnd, StreamThreadPool& threads)
      : control_(std::make_shared<StreamControl>()) {
    // std::function wants a copyable job: the file travels in a shared_ptr.
    std::shared_ptr<SoundFile> shared(std::move(file));
    threads.Run([file = std::move(shared), onEnd = std::move(onEnd), control = control_]() mutable {
      RunStream(std::move(file), std::move(onEnd), *control);
    });
  }

  // The device is silent when this returns, unless a call on it hangs (see
  // StreamControl), and the end is never reported after it.
  ~SystemAudioStream() override { control_->Release(); }

  void Pause() override { control_->Pause(); }

 private:
  std::shared_ptr<StreamControl> control_;
};

class SystemAudioStreamFactory final : public AudioStreamFactory {
 public:
  void Prepare() override {
    try {
      threads_.Run(PrepareForFirstStream);
    } catch (...) {
      // No thread to be had: the first stream readies everything itself.
    }
  }

  std::unique_ptr<AudioStream> Open(const std::string& path, EndOfFileCallback onEnd) override {
    std::unique_ptr<SoundFile> file = SoundFile::Open(path);
    if (!file) return nullptr;
    try {
      return std::make_unique<SystemAudioStream>(std::move(file), std::move(onEnd), threads_);
    } catch (...) {
      return nullptr;  // no thread to be had: as good as unopenable
    }
  }

 private:
  // Its destructor waits for the threads that still release a device.
  StreamThreadPool threads_;
};

}  // namespace

std::unique_ptr<AudioStreamFactory> MakeSystemAudioStreamFactory() {
  return std::make_unique<SystemAudioStreamFactory>();
}

}  // namespace soundboard
