#include "recorded_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace soundboard {

RecordedSound::Span RecordedSound::Loud(size_t from, size_t to) const {
  to = std::min(to, Frames());
  Span span;
  bool found = false;
  for (size_t frame = from; frame < to; ++frame) {
    if (std::abs(Sample(frame, 0)) > kLoudThreshold || std::abs(Sample(frame, 1)) > kLoudThreshold) {
      if (!found) span.first = frame;
      found = true;
      span.end = frame + 1;
    }
  }
  return span;
}

double RecordedSound::LoudSeconds(size_t from, size_t to) const {
  to = std::min(to, Frames());
  const size_t window = FramesIn(0.01);
  size_t loud = 0;
  for (size_t at = from; at + window <= to; at += window) {
    if (std::max(Peak(0, at, at + window), Peak(1, at, at + window)) > kLoudThreshold) ++loud;
  }
  return SecondsOf(loud * window);
}

double RecordedSound::DominantHertz(int channel, size_t from, size_t to) const {
  to = std::min(to, Frames());
  // The frequency in [low, high], in steps, at which the span is loudest, and
  // that loudness.
  auto strongest = [&](size_t begin, size_t end, double low, double high, double step) {
    std::pair<double, double> best{low, -1};
    for (double hertz = low; hertz <= high; hertz += step) {
      const double amplitude = Amplitude(channel, begin, end, hertz);
      if (amplitude > best.second) best = {hertz, amplitude};
    }
    return best;
  };
  // A coarse sweep over tenths of a second spread over the span, whose filters
  // are wide enough that the 5 Hz steps miss no tone, taking the loudest (a
  // busy machine may leave a gap in any one of them); then a fine sweep over
  // the whole span around what it found.
  const size_t half = std::min(FramesIn(0.05), (to - from) / 2);
  constexpr int kProbes = 5;
  std::pair<double, double> coarse{40, -1};
  for (int probe = 0; probe < kProbes; ++probe) {
    const size_t centre = from + half + (to - from - 2 * half) * size_t(probe + 1) / (kProbes + 1);
    const std::pair<double, double> found = strongest(centre - half, centre + half, 40, 4000, 5);
    if (found.second > coarse.second) coarse = found;
  }
  return strongest(from, to, coarse.first - 6, coarse.first + 6, 0.25).first;
}

int RecordedSound::Peak(int channel, size_t from, size_t to) const {
  int peak = 0;
  for (size_t frame = from; frame < to; ++frame) peak = std::max(peak, std::abs(Sample(frame, channel)));
  return peak;
}

double RecordedSound::Amplitude(int channel, size_t from, size_t to, double hertz) const {
  to = std::min(to, Frames());
  if (to <= from) return 0.0;
  // A constant offset is no tone: left out, it cannot leak into the
  // frequency asked for. (The sound server can fill a starved 8-bit stream
  // with zero bytes, which are the most negative 8-bit sample.)
  double mean = 0.0;
  for (size_t frame = from; frame < to; ++frame) mean += Sample(frame, channel);
  mean /= double(to - from);
  // Goertzel's filter for one frequency.
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / kRecordRate);
  double previous = 0.0, beforePrevious = 0.0;
  for (size_t frame = from; frame < to; ++frame) {
    const double current = (Sample(frame, channel) - mean) + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  const double power =
      previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / double(to - from);
}

}  // namespace soundboard
