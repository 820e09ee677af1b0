#include "sound/acm_converter_win.h"

#include <windows.h>
#include <mmsystem.h>  // left out by WIN32_LEAN_AND_MEAN
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "sound/sync.h"

namespace soundboard {
namespace {

HACMSTREAM AsStream(void* stream) { return static_cast<HACMSTREAM>(stream); }

// The codec that converted each format before, its driver opened once and
// kept open for the life of the program. Left to find the codec itself, the
// system opens every candidate's driver for each stream, loading its library,
// and unloads it when the stream closes: a few milliseconds before every
// sound, more on a busy machine.
class KnownCodecs {
 public:
  // A stream from the codec that converted formatTag before; nullptr when
  // there is none, or it does not take this format.
  HACMSTREAM OpenKnown(WAVEFORMATEX* from, WAVEFORMATEX* to) {
    HACMDRIVER driver = nullptr;
    {
      const std::lock_guard lock(mutex_);
      const auto known = drivers_.find(from->wFormatTag);
      if (known == drivers_.end()) return nullptr;
      driver = known->second;
    }
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, driver, from, to, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
      return nullptr;
    }
    return stream;
  }

  // Keeps the driver of stream, which converts formatTag, for later streams.
  void Remember(WORD formatTag, HACMSTREAM stream) {
    HACMDRIVERID id = nullptr;
    if (acmDriverID(reinterpret_cast<HACMOBJ>(stream), &id, 0) != MMSYSERR_NOERROR) return;
    const std::lock_guard lock(mutex_);
    if (drivers_.contains(formatTag)) return;
    HACMDRIVER driver = nullptr;
    if (acmDriverOpen(&driver, id, 0) == MMSYSERR_NOERROR) drivers_.emplace(formatTag, driver);
  }

 private:
  Mutex mutex_;
  std::map<WORD, HACMDRIVER> drivers_;  // never closed
};

// Made once and never destroyed: a stream's thread that the end of the
// program has given up on (stuck in a read from a drive that stopped
// answering) may resume while the static destructors run, or after them, and
// still look a codec up here.
KnownCodecs& Codecs() {
  static KnownCodecs* const codecs = new KnownCodecs;
  return *codecs;
}

// Codec streams that have converted a sound, kept open for the next sound of
// the same format. Opening a stream of the MPEG Layer-3 codec sets aside some
// 300 KB for its decoder under Wine; a storm of clicks that opened and closed
// one for every sound would strew those blocks over the heap and leave it
// larger after every storm. ACM_STREAMCONVERTF_START, which a converter sets
// on its first call, makes a kept stream start over as a new one would.
class KeptStreams {
 public:
  // A stream kept for sourceFormat (the whole WAVEFORMATEX); nullptr when
  // none is.
  HACMSTREAM Take(const std::vector<uint8_t>& sourceFormat) {
    const std::lock_guard lock(mutex_);
    const auto kept = std::find_if(idle_.rbegin(), idle_.rend(),
                                   [&](const IdleStream& idle) { return idle.sourceFormat == sourceFormat; });
    if (kept == idle_.rend()) return nullptr;
    const HACMSTREAM stream = kept->stream;
    idle_.erase(std::next(kept).base());
    return stream;
  }

  // Keeps stream for the next converter of sourceFormat; beyond
  // kStreamsKept, the one idle longest is closed.
  void Keep(std::vector<uint8_t> sourceFormat, HACMSTREAM stream) {
    HACMSTREAM oldest = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (idle_.size() == kStreamsKept) {
        oldest = idle_.front().stream;
        idle_.pop_front();
      }
      idle_.push_back({std::move(sourceFormat), stream});
    }
    if (oldest) acmStreamClose(oldest, 0);
  }

 private:
  // A storm of clicks on one cell has the sound that plays and the one that
  // starts converting at once; two kept streams serve it without opening
  // another, and each costs its 300 KB for as long as it is kept.
  static constexpr size_t kStreamsKept = 2;

  struct IdleStream {
    std::vector<uint8_t> sourceFormat;
    HACMSTREAM stream;
  };
  Mutex mutex_;
  std::deque<IdleStream> idle_;  // the one idle longest first
};

// Made once and never destroyed, like Codecs().
KeptStreams& Kept() {
  static KeptStreams* const kept = new KeptStreams;
  return *kept;
}

}  // namespace

std::unique_ptr<AcmConverter> AcmConverter::Open(std::span<const uint8_t> sourceFormat,
                                                 bool blockAligned) {
  WAVEFORMATEX from{};
  if (sourceFormat.size() < sizeof from) return nullptr;
  std::memcpy(&from, sourceFormat.data(), sizeof from);
  if (sizeof from + from.cbSize > sourceFormat.size()) return nullptr;
  // The codec reads the format and the cbSize bytes after it from this copy.
  std::vector<uint8_t> source(sourceFormat.begin(), sourceFormat.end());

  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  pcm.nChannels = from.nChannels;
  pcm.nSamplesPerSec = from.nSamplesPerSec;
  pcm.wBitsPerSample = 16;
  pcm.nBlockAlign = pcm.nChannels * 2;
  pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

  if (HACMSTREAM kept = Kept().Take(source)) {
    return std::unique_ptr<AcmConverter>(new AcmConverter(kept, std::move(source), blockAligned, true));
  }
  WAVEFORMATEX* const sourceFormatCopy = reinterpret_cast<WAVEFORMATEX*>(source.data());
  HACMSTREAM stream = Codecs().OpenKnown(sourceFormatCopy, &pcm);
  if (!stream) {
    if (acmStreamOpen(&stream, nullptr, sourceFormatCopy, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
        MMSYSERR_NOERROR) {
      return nullptr;
    }
    Codecs().Remember(from.wFormatTag, stream);
  }
  return std::unique_ptr<AcmConverter>(new AcmConverter(stream, std::move(source), blockAligned, false));
}

// Only a stream that has converted, and never failed, is kept: a codec that
// failed may not start over, and a stream that converted nothing (the one
// opened at start to load the codec) stands for no sound the user plays.
AcmConverter::~AcmConverter() {
  if (started_ && !failed_) {
    Kept().Keep(std::move(sourceFormat_), AsStream(stream_));
  } else {
    acmStreamClose(AsStream(stream_), 0);
  }
}

size_t AcmConverter::OutputBound(size_t inputBytes) const {
  DWORD bound = 0;
  if (inputBytes == 0 || inputBytes > UINT_MAX ||
      acmStreamSize(AsStream(stream_), DWORD(inputBytes), &bound, ACM_STREAMSIZEF_SOURCE) !=
          MMSYSERR_NOERROR) {
    return 0;
  }
  return bound;
}

bool AcmConverter::Convert(std::span<const uint8_t> input, size_t outputBytes, bool last,
                           std::vector<uint8_t>& out) {
  if (input.empty()) return true;
  if (input.size() > UINT_MAX || outputBytes == 0 || outputBytes > UINT_MAX) return false;
  input_.assign(input.begin(), input.end());
  output_.resize(outputBytes);

  // A codec that stops taking input is not asked again and again: what it
  // leaves is dropped as undecodable.
  constexpr int kMaxCalls = 64;
  size_t used = 0;
  for (int call = 0; call < kMaxCalls && used < input_.size(); ++call) {
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = input_.data() + used;
    header.cbSrcLength = DWORD(input_.size() - used);
    header.pbDst = output_.data();
    header.cbDstLength = DWORD(output_.size());
    if (acmStreamPrepareHeader(AsStream(stream_), &header, 0) != MMSYSERR_NOERROR) return Failed();
    DWORD flags = (started_ ? 0 : ACM_STREAMCONVERTF_START) |
                  (blockAligned_ ? ACM_STREAMCONVERTF_BLOCKALIGN : 0) |
                  (last ? ACM_STREAMCONVERTF_END : 0);
    const MMRESULT converted = acmStreamConvert(AsStream(stream_), &header, flags);
    started_ = true;
    // Unpreparing needs the lengths the header was prepared with.
    const DWORD sourceUsed = header.cbSrcLengthUsed, outputUsed = header.cbDstLengthUsed;
    header.cbSrcLength = DWORD(input_.size() - used);
    header.cbDstLength = DWORD(output_.size());
    acmStreamUnprepareHeader(AsStream(stream_), &header, 0);
    if (converted != MMSYSERR_NOERROR || sourceUsed > input_.size() - used ||
        outputUsed > output_.size()) {
      return Failed();
    }
    out.insert(out.end(), output_.begin(), output_.begin() + outputUsed);
    used += sourceUsed;
    if (sourceUsed == 0 && outputUsed == 0) break;
  }
  return used > 0 || Failed();
}

bool AcmConverter::Failed() {
  failed_ = true;
  return false;
}

}  // namespace soundboard
