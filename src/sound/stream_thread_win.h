#pragma once
// The life of one stream's thread: it reads the file, finds its sound, opens
// the codec and the default output device, decodes the first frames, writes
// them before the device starts, fills the rest of the device's buffer, then
// tops it up a few times a second. It makes and releases every COM object and
// codec stream it uses, but for the output device of a stream released while
// it sounds, which it hands on to the next stream (WasapiOutput::HandOn), and
// a codec stream that has decoded, which is kept for a later sound of its
// format (AcmConverter).

#include <memory>

#include "sound/audio_stream.h"
#include "sound/sound_file_win.h"
#include "sound/stream_control_win.h"

namespace soundboard {

// Runs on the stream's thread until the sound has ended, failed, been paused
// or been released, and everything the thread made is released. Reports the
// end (onEnd) when the sound ended or failed and the owner has neither
// released nor paused the stream (control.ReportEnd).
void RunStream(std::shared_ptr<SoundFile> file, EndOfFileCallback onEnd, StreamControl& control);

// Does on the calling thread, without a file and without a sound, what the
// first stream's thread would do first: opens the MPEG Layer-3 codec and the
// default output device, and lets both go. The system keeps what they loaded
// and connected to for the streams after it.
void PrepareForFirstStream();

}  // namespace soundboard
