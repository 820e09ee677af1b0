#!/usr/bin/env python3
"""Makes the 46 sound files that lie beside the program, in assets/sounds/,
from synthesis, speech and the recordings of two sound fonts (see
assets/sounds/SOURCES.md), and prints for each what it is made of, its
length, true peak and loudness, whole and through a small speaker.

    tools/make_sounds.py            all files
    tools/make_sounds.py 狗叫.mp3   only the files named

Every file is mono MPEG-1 Layer III at 44.1 kHz and 96 kbps CBR with LAME's
tag (the program drops the encoder delay that the tag records), starts with
its sound, keeps no pause longer than LONGEST_GAP and no silence at its end,
holds nothing below LOW_CUT_HZ, has a true peak below -1 dBTP after decoding
and is levelled to one integrated loudness. The random numbers of each recipe are
seeded from its file name, so a run makes the same files again.

Needs sox, lame, ffmpeg, espeak-ng, fluidsynth, fluid-soundfont-gm and -gs
(scripts/bootstrap-assets.sh installs them; `make sounds` runs both).
"""
import array
import math
import os
import re
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sound_synth as s  # noqa: E402
import sound_tools as t  # noqa: E402
from sound_figures import ebur128, measure  # noqa: E402
from sound_recipes import RECIPES  # noqa: E402

ROOT = os.path.dirname(HERE)
OUT = os.path.join(ROOT, "assets", "sounds")
CATALOGUE = os.path.join(ROOT, "src", "sound", "sound_catalogue.cpp")

TARGET_LUFS = -20.0
CEILING_DBFS = -1.6      # sample peak before encoding
TRUE_PEAK_MAX = -1.2     # dBTP after encoding and decoding (the encoder's reconstruction overshoots)
BITRATE_KBPS = 96
LONGEST = 9.8            # seconds
SHORTEST = 0.5       # the loudness meter needs a 0.4 s block
FADE_OUT = 0.06
LOW_CUT_HZ = 25          # below it: nothing a speaker plays, only headroom spent (and the DC offset)
QUIET_DBFS = -47.0       # a 10 ms frame this quiet counts as silence (with room to spare below -50)
LONGEST_GAP = 0.4        # seconds of silence that a pause inside a sound may keep
FRAME = 0.01


def catalogue_files():
    """The file names of the play cells, in the board's order."""
    with open(CATALOGUE, encoding="utf-8") as f:
        return re.findall(r'A::PlayFile, "([^"]+)"', f.read())


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def trimmed(x):
    """The sound from its first audible sample (less half a millisecond) on,
    with a 1 ms fade in; cut to LONGEST seconds with a fade, padded to
    SHORTEST."""
    top = s.peak(x)
    first = next(i for i, v in enumerate(x) if abs(v) > 0.02 * top)
    y = x[max(0, first - s.samples(0.0005)):]
    if len(y) > s.samples(LONGEST):
        y = y[:s.samples(LONGEST)]
        faded_out(y, s.samples(0.4))
    if len(y) < s.samples(SHORTEST):
        y.extend(s.silence(SHORTEST - s.seconds(len(y))))
    fade_in = s.samples(0.001)
    for i in range(fade_in):
        y[i] *= i / fade_in
    return y


def faded_out(y, n):
    n = min(n, len(y) // 4)
    for i in range(n):
        y[len(y) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)


def quiet_frames(x):
    """For each 10 ms frame of x: whether its RMS is below QUIET_DBFS."""
    n = s.samples(FRAME)
    limit = n * 10 ** (QUIET_DBFS / 10)
    return [sum(v * v for v in x[k:k + n]) < limit for k in range(0, len(x), n)]


def without_dead_air(x, keep_tail):
    """x with every silence inside it shortened to LONGEST_GAP (its middle
    cut out: the cut lies where nothing sounds) and, unless keep_tail, its
    silent end cut off 30 ms after the last sound and faded out."""
    n = s.samples(FRAME)
    quiet = quiet_frames(x)
    end = len(quiet)
    if not keep_tail:
        while end > 1 and quiet[end - 1]:
            end -= 1
        end = min(len(quiet), end + 3)
    keep = s.samples(LONGEST_GAP) // n
    kept = []
    k = 0
    while k < end:
        run = k
        while run < end and quiet[run]:
            run += 1
        inside = k > 0 and run < end
        if inside and run - k > keep:
            kept += list(range(k, k + keep // 2)) + list(range(run - keep // 2, run))
            k = run
        else:
            kept.append(k)
            k += 1
    y = array.array("d")
    for k in kept:
        y.extend(x[k * n:(k + 1) * n])
    if not keep_tail:
        faded_out(y, s.samples(FADE_OUT))
    if len(y) < s.samples(SHORTEST):
        y.extend(s.silence(SHORTEST - s.seconds(len(y))))
    return y


def limited(x, ceiling):
    """x with its peaks held down to ceiling: the gain falls 3 ms ahead of a
    peak and recovers over about 80 ms."""
    block = 32
    blocks = (len(x) + block - 1) // block
    need = []
    for b in range(blocks):
        top = max(abs(v) for v in x[b * block:(b + 1) * block])
        need.append(min(1.0, ceiling / top) if top > 0 else 1.0)
    ahead = 4
    gains = [min(need[max(0, b - ahead):b + ahead + 1]) for b in range(blocks)]
    recover = 1 - math.exp(-block / (0.08 * s.RATE))
    now = 1.0
    for b in range(blocks):
        now = gains[b] if gains[b] < now else now + (gains[b] - now) * recover
        gains[b] = now
    y = x[:]
    for i in range(len(y)):
        b = i // block
        g0, g1 = gains[b], gains[min(b + 1, blocks - 1)]
        g = min(g0, g1) if g1 < g0 else g0  # never above what the next block needs
        y[i] = max(-ceiling, min(ceiling, y[i] * g))
    return y


def levelled(x, tmp, ceiling):
    """x at TARGET_LUFS with no sample above ceiling (a limiter takes what
    sticks out)."""
    probe = os.path.join(tmp, "probe.wav")
    for _ in range(8):
        s.write(probe, x)
        gain = 10 ** ((TARGET_LUFS - ebur128(probe)[0]) / 20)
        x = type(x)("d", (v * gain for v in x))
        if s.peak(x) <= ceiling * 1.0001:
            return x
        x = limited(x, ceiling)
    return x


def low_cut(x, tmp):
    """x without what lies below LOW_CUT_HZ: its DC offset and rumble."""
    raw, out = os.path.join(tmp, "lowcut.raw.wav"), os.path.join(tmp, "lowcut.wav")
    s.write(raw, x)
    t.sox(raw, out, "highpass", LOW_CUT_HZ, "highpass", LOW_CUT_HZ)
    return s.read(out)


def make(name, tmp):
    make_wav, keep_tail, _ = RECIPES[name]
    rng = random.Random(zlib.crc32(name.encode("utf-8")))
    work = os.path.join(tmp, "work")
    os.makedirs(work)
    ceiling = 10 ** (CEILING_DBFS / 20)
    x = trimmed(low_cut(s.read(make_wav(rng, work)), tmp))
    x = without_dead_air(levelled(x, tmp, ceiling), keep_tail)
    mp3 = os.path.join(OUT, name)
    final = os.path.join(tmp, "final.wav")
    for _ in range(6):
        s.write(final, levelled(x, tmp, ceiling))
        t.run("lame", "--quiet", "-m", "m", "--cbr", "-b", BITRATE_KBPS, "-q", 2, "--noreplaygain", final, mp3)
        over = ebur128(mp3)[1] - TRUE_PEAK_MAX
        if over <= 0:
            break
        ceiling *= 10 ** (-(over + 0.1) / 20)
    else:
        sys.exit(f"make_sounds: {name} keeps a true peak {over:.1f} dB above {TRUE_PEAK_MAX} dBTP")
    shutil.rmtree(work)
    return name, RECIPES[name][2], measure(mp3)


def main(names):
    files = catalogue_files()
    missing = sorted(set(files) - set(RECIPES))
    extra = sorted(set(RECIPES) - set(files))
    if missing or extra:
        sys.exit(f"make_sounds: recipes and board differ: missing {missing}, not on the board {extra}")
    os.makedirs(OUT, exist_ok=True)
    wanted = [n for n in files if n in names] if names else files
    rows = []
    print(f"{'file':<16}{'made':<32}{'length':>8}{'true peak':>11}{'loudness':>11}{'> 200 Hz':>11}")
    for name in wanted:
        with tempfile.TemporaryDirectory() as tmp:
            rows.append(make(name, tmp))
        name, kind, f = rows[-1]
        # A Chinese character takes two columns of the terminal.
        pad = 16 - sum(2 if ord(c) > 0x2E80 else 1 for c in name)
        print(f"{name}{' ' * max(pad, 1)}{kind:<32}{f.seconds:6.2f} s{f.true_peak_dbtp:6.1f} dBTP"
              f"{f.lufs:6.1f} LUFS{f.lufs_highpassed:6.1f} LUFS", flush=True)
    total = sum(os.path.getsize(os.path.join(OUT, n)) for n in files if os.path.exists(os.path.join(OUT, n)))
    loudness = [f.lufs for _, _, f in rows]
    median = statistics.median(loudness)
    print(f"{len(rows)} files made; loudness median {median:.1f} LUFS, "
          f"spread {min(loudness) - median:+.1f} to {max(loudness) - median:+.1f} LU")
    print(f"whole set: {total} bytes ({total / 1e6:.2f} MB)")


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except subprocess.CalledProcessError as e:
        sys.exit(f"make_sounds: {' '.join(map(str, e.cmd))} failed: {e.stderr}")
