#pragma once
// One conversion stream of the system's Audio Compression Manager, from a
// compressed format to 16-bit PCM of the same sample rate and channel count.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace soundboard {

class AcmConverter {
 public:
  // sourceFormat: a whole WAVEFORMATEX, cbSize and the bytes it counts.
  // blockAligned: input always comes in whole blocks of the format's
  // nBlockAlign. nullptr when no installed codec makes this conversion.
  // Takes a codec stream that an earlier converter of the same format kept,
  // when there is one: it starts over at the first Convert, as a new one.
  static std::unique_ptr<AcmConverter> Open(std::span<const uint8_t> sourceFormat,
                                            bool blockAligned);
  // Keeps the codec stream open for the next converter of its format (two
  // at most, the one idle longest closed first) when it has converted and
  // never failed; closes it otherwise.
  ~AcmConverter();
  AcmConverter(const AcmConverter&) = delete;
  AcmConverter& operator=(const AcmConverter&) = delete;

  // The codec's bound on the PCM bytes that inputBytes of input give; 0 when
  // it gives none.
  size_t OutputBound(size_t inputBytes) const;

  // Converts all of input and appends the PCM to out, into an output buffer of
  // outputBytes, which must hold all that the codec can give for input (the
  // system's MPEG Layer-3 codec under Wine loops for ever on a full buffer).
  // last: no input follows. False when the codec fails.
  bool Convert(std::span<const uint8_t> input, size_t outputBytes, bool last,
               std::vector<uint8_t>& out);

  // Whether Open took a stream that an earlier converter kept.
  bool TookKeptStream() const { return tookKept_; }

 private:
  AcmConverter(void* stream, std::vector<uint8_t> sourceFormat, bool blockAligned, bool tookKept)
      : stream_(stream), sourceFormat_(std::move(sourceFormat)), blockAligned_(blockAligned),
        tookKept_(tookKept) {}
  // Marks the stream as failed; returns false, for Convert to return.
  bool Failed();

  void* stream_;  // HACMSTREAM
  std::vector<uint8_t> sourceFormat_;
  bool blockAligned_;
  bool tookKept_;
  bool started_ = false;
  bool failed_ = false;
  std::vector<uint8_t> input_;   // the codec gets a writable copy of its input
  std::vector<uint8_t> output_;
};

}  // namespace soundboard
