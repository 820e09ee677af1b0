#!/usr/bin/env python3
"""Measures a sound file (MP3 or WAV) for the faults a stage host hears or a
small speaker shows up: clipping after decoding, loudness that lives only in
the bass, rumble below hearing, a DC offset, and silent gaps.

    python3 tools/sound_figures.py [FILE ...]     (default: assets/sounds/*.mp3)

prints one row of figures per file. Needs ffmpeg and sox.

Beside these, figures of what a sound is, for the files whose name promises
something that can be measured: how much single claps stand out of applause
(band_envelope_cv), the pitch a voice follows (pitch_track) and the share of
a sound's energy in a band (band_share).

Levels in dBFS are against a full-scale square wave: a full-scale sine has an
RMS of -3.0 dBFS and a peak of 0 dBFS (as sox's stats give them).
"""
import array
import glob
import math
import operator
import os
import re
import statistics
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "..", "assets", "sounds")

QUIET_DBFS = -50.0  # a 10 ms frame below this RMS counts as quiet
FRAME_SECONDS = 0.010
# What a laptop's or a phone's speaker still plays: 200 Hz, 4th order (two
# 2-pole Butterworth high-passes in a row).
SMALL_SPEAKER = "highpass=f=200:poles=2,highpass=f=200:poles=2"
# Below 20 Hz, with a 10 Hz wide transition band: sox's default band is far
# wider than 20 Hz and lets much of 40 Hz through.
SUB_20_HZ = ["sinc", "-20", "-t", "10"]


@dataclass
class Figures:
    seconds: float               # decoded length
    true_peak_dbtp: float        # ffmpeg ebur128 true peak (4x oversampled)
    lufs: float                  # integrated loudness, EBU R128
    lufs_highpassed: float       # the same through SMALL_SPEAKER
    sub20_rms_dbfs: float        # RMS below 20 Hz; -inf for none at all
    dc: float                    # mean sample value, a signed fraction of full scale
    longest_quiet_inside: float  # s, longest quiet stretch between the first and last audible frame
    quiet_tail: float            # s, the quiet stretch after the last audible frame


def ebur128(path, pre_filter=None):
    """(integrated loudness in LUFS, true peak in dBTP) of path, after
    pre_filter (an ffmpeg filter chain) if given."""
    chain = "ebur128=peak=true" if pre_filter is None else f"{pre_filter},ebur128=peak=true"
    done = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", chain, "-f", "null", "-"],
                          check=True, capture_output=True, text=True)
    summary = done.stderr[done.stderr.rindex("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1)
    return lufs, float(peak)


def decode_mono(path, wav):
    """path decoded to a 16-bit mono WAV at its own rate."""
    subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-loglevel", "error", "-y", "-i", path,
                    "-ac", "1", "-c:a", "pcm_s16le", wav], check=True)


def read_samples(wav):
    """(samples as array('h'), rate) of a 16-bit mono WAV."""
    with wave.open(wav, "rb") as w:
        rate, count = w.getframerate(), w.getnframes()
        samples = array.array("h", w.readframes(count))
    if sys.byteorder == "big":
        samples.byteswap()
    return samples, rate


def sub20_rms_dbfs(wav):
    done = subprocess.run(["sox", wav, "-n", *SUB_20_HZ, "stats"], check=True, capture_output=True, text=True)
    rms = re.search(r"RMS lev dB\s+(\S+)", done.stderr).group(1)
    return float(rms)  # "-inf" too


def quiet_stretches(samples, rate):
    """(longest quiet stretch inside the sound, quiet stretch at its end), in
    seconds. The samples are cut into consecutive 10 ms frames (the last one
    may be shorter); a frame is quiet when its RMS is below QUIET_DBFS. The
    sound runs from its first to its last frame that is not quiet; what lies
    before it is not counted, since every file starts with its sound. A file
    with no audible frame is one quiet tail."""
    frame = max(1, round(rate * FRAME_SECONDS))
    limit = (32768 * 10 ** (QUIET_DBFS / 20)) ** 2  # the mean square of QUIET_DBFS
    quiet = []
    for start in range(0, len(samples), frame):
        part = samples[start:start + frame]
        quiet.append(sum(map(int.__mul__, part, part)) < limit * len(part))
    if all(quiet):
        return 0.0, len(samples) / rate
    first, last = quiet.index(False), len(quiet) - 1 - quiet[::-1].index(False)
    longest = run = 0
    for is_quiet in quiet[first:last + 1]:
        run = run + 1 if is_quiet else 0
        longest = max(longest, run)
    tail_samples = len(samples) - (last + 1) * frame
    return longest * frame / rate, max(0, tail_samples) / rate


def measure(path):
    """The Figures of one file (MP3 or WAV); decodes it once to a temporary
    mono WAV for the figures taken from its samples."""
    lufs, true_peak = ebur128(path)
    lufs_highpassed, _ = ebur128(path, SMALL_SPEAKER)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "mono.wav")
        decode_mono(path, wav)
        samples, rate = read_samples(wav)
        sub20 = sub20_rms_dbfs(wav)
    inside, tail = quiet_stretches(samples, rate)
    return Figures(seconds=len(samples) / rate, true_peak_dbtp=true_peak, lufs=lufs,
                   lufs_highpassed=lufs_highpassed, sub20_rms_dbfs=sub20,
                   dc=sum(samples) / max(1, len(samples)) / 32768,
                   longest_quiet_inside=inside, quiet_tail=tail)


def sox_float(path, rate, *effects):
    """path decoded to mono floats at rate, through sox's effects."""
    done = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-r", str(rate), "-", *map(str, effects)],
                          check=True, capture_output=True)
    samples = array.array("f", done.stdout)
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def band_share(path, low=None, high=None):
    """The share (0..1) of path's energy between low and high Hz (either may
    be left open), by a sinc filter with a 50 Hz transition band."""
    band = f"{low or ''}-{high or ''}"
    whole = sox_float(path, 44100)
    part = sox_float(path, 44100, "sinc", "-t", 50, band)
    energy = sum(map(operator.mul, whole, whole))
    return sum(map(operator.mul, part, part)) / energy if energy else 0.0


def band_envelope_cv(path, low=1000, high=4000, window=0.5):
    """How much single events stand out of a sound in the band low..high Hz:
    the coefficient of variation (standard deviation over mean) of the band's
    envelope (the magnitude of its analytic signal, sox's Hilbert filter
    giving the quadrature), in each window of that many seconds, the median
    over the windows that carry sound. A slow swell of the whole barely
    counts; noise, however loud, gives 0.52 (the Rayleigh distribution's);
    separate claps give more, the more the sparser they are."""
    rate = 44100
    inphase = sox_float(path, rate, "sinc", f"{low}-{high}")
    quadrature = sox_float(path, rate, "sinc", f"{low}-{high}", "hilbert")
    envelope = [math.hypot(a, b) for a, b in zip(inphase, quadrature)]
    step = int(window * rate)
    windows = [envelope[k:k + step] for k in range(0, len(envelope) - step + 1, step)]
    loudest = max((statistics.fmean(w) for w in windows), default=0.0)
    ratios = [statistics.pstdev(w) / statistics.fmean(w) for w in windows if statistics.fmean(w) > 0.1 * loudest]
    return statistics.median(ratios) if ratios else 0.0


def pitch_track(path, low_hz, high_hz, frame=0.03, hop=0.01):
    """The pitch of path's voice, one value in Hz (None where no pitch is
    heard) every hop seconds, from frames of frame seconds centred there: the
    YIN estimate (the difference function, normalised by its running mean;
    the first dip below 0.2 between the periods of high_hz and low_hz, refined
    by a parabola). A frame 30 dB below the loudest has no pitch."""
    rate = 8 * high_hz if 8 * high_hz < 44100 else 44100  # some 8 samples a period at the highest pitch
    x = sox_float(path, rate, "sinc", f"-{min(rate // 2 - 100, 3 * high_hz)}")
    n = int(frame * rate)
    longest = int(rate / low_hz) + 2
    starts = range(0, len(x) - n - longest, int(hop * rate))
    energies = [sum(map(operator.mul, x[k:k + n], x[k:k + n])) for k in starts]
    floor = max(energies, default=0.0) * 10 ** (-30 / 10)
    track = []
    for k, energy in zip(starts, energies):
        track.append(_yin(x, k, n, rate, low_hz, high_hz) if energy > floor else None)
    return [(k / rate + frame / 2, f) for k, f in zip(starts, track)]


def _yin(x, k, n, rate, low_hz, high_hz):
    head = x[k:k + n]
    longest = int(rate / low_hz) + 1
    power = sum(map(operator.mul, head, head))
    d = [0.0]
    running = 0.0
    normalised = [1.0]
    for lag in range(1, longest + 1):
        tail = x[k + lag:k + lag + n]
        diff = power + sum(map(operator.mul, tail, tail)) - 2 * sum(map(operator.mul, head, tail))
        d.append(diff)
        running += diff
        normalised.append(diff * lag / running if running > 0 else 1.0)
    shortest = max(2, int(rate / high_hz))
    for lag in range(shortest, longest):
        if normalised[lag] < 0.2:
            while lag + 1 < longest and normalised[lag + 1] < normalised[lag]:
                lag += 1
            a, b, c = normalised[lag - 1], normalised[lag], normalised[lag + 1]
            bend = a - 2 * b + c
            exact = lag + (0.5 * (a - c) / bend if bend > 0 else 0.0)
            return rate / exact
    return None


def main(paths):
    paths = paths or sorted(glob.glob(os.path.join(SOUNDS, "*.mp3")))
    with ThreadPoolExecutor(2) as pool:
        rows = zip(paths, pool.map(measure, paths))
        print(f"{'file':<18}{'s':>7}{'dBTP':>7}{'LUFS':>7}{'HPF200':>8}{'<20Hz':>8}{'DC':>9}"
              f"{'quiet in':>10}{'tail':>7}")
        for path, f in rows:
            name = os.path.basename(path)
            # CJK characters take two columns in a terminal.
            pad = max(1, 18 - sum(2 if ord(c) > 0x2e7f else 1 for c in name))
            print(f"{name}{' ' * pad}{f.seconds:7.2f}{f.true_peak_dbtp:7.1f}{f.lufs:7.1f}{f.lufs_highpassed:8.1f}"
                  f"{f.sub20_rms_dbfs:8.1f}{f.dc:+9.4f}{f.longest_quiet_inside:10.2f}{f.quiet_tail:7.2f}")


if __name__ == "__main__":
    main(sys.argv[1:])
