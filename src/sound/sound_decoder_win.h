#pragma once
// Turning the bytes of a sound file into PCM for the output device.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace soundboard {

// PCM as the output device takes it: interleaved little-endian samples, 8-bit
// unsigned, 16-, 24- or 32-bit signed, or 32-bit IEEE float.
struct PcmFormat {
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  uint16_t bitsPerSample = 0;
  bool isFloat = false;

  uint32_t BytesPerFrame() const { return uint32_t(channels) * bitsPerSample / 8; }
  uint64_t BytesPerSecond() const { return uint64_t(sampleRate) * BytesPerFrame(); }
};

class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;

  virtual const PcmFormat& Format() const = 0;

  // Appends whole frames of PCM to out: at least wantBytes unless the sound
  // ends first. Returns false once the sound has ended, at its last sample or
  // at data that cannot be decoded; what was appended before is still sound.
  virtual bool Decode(size_t wantBytes, std::vector<uint8_t>& out) = 0;
};

// Asked by a decoder for a range of its bytes (a part of the span it was
// made with) before it reads them, in the order it reads them: makes them
// hold the file's content, or returns false when they cannot (a read error, a
// file cut short), and the sound ends there as at undecodable data.
using LoadBytes = std::function<bool(std::span<const uint8_t> range)>;

struct WaveFile;

// A decoder for an MP3 stream found in bytes; nullptr when there is none or
// the codec refuses it.
std::unique_ptr<SoundDecoder> MakeMp3Decoder(std::span<const uint8_t> bytes, LoadBytes load);

// Opens a stream of the MPEG Layer-3 codec and closes it again, so that the
// codec is at hand for the first MP3 file; false when there is none.
bool PrepareMp3Codec();

// A decoder for the sound of a parsed RIFF/WAVE file; nullptr when its format
// is not one that plays.
std::unique_ptr<SoundDecoder> MakeWaveDecoder(std::span<const uint8_t> file, const WaveFile& wave,
                                              LoadBytes load);

// A decoder for the sound in file: RIFF/WAVE (PCM and IEEE float as they are,
// ADPCM, A-law and mu-law through the system's codecs) or an MP3 stream
// (through the system's MPEG Layer-3 codec). nullptr when the file holds no
// sound that can be decoded safely. The decoder reads file while it lives;
// what it finds the sound by (the start and the end of the file) must be
// there already, the rest it loads as it goes. Without load, all of file is
// there.
std::unique_ptr<SoundDecoder> MakeSoundDecoder(std::span<const uint8_t> file, LoadBytes load = {});

}  // namespace soundboard
