#!/usr/bin/env python3
"""Makes the 46 sound files that lie beside the program, in assets/sounds/,
from nothing but synthesis, speech and a General MIDI sound font (see
assets/sounds/SOURCES.md), and prints for each its length, peak and loudness.

    tools/make_sounds.py            all files
    tools/make_sounds.py 狗叫.mp3   only the files named

Every file is mono MPEG-1 Layer III at 44.1 kHz and 96 kbps CBR with LAME's
tag (the program drops the encoder delay that the tag records), starts with
its sound, ends with a short fade, peaks below -1 dBFS after decoding and is
levelled to one integrated loudness. The random numbers of each recipe are
seeded from its file name, so a run makes the same files again.

Needs sox, lame, ffmpeg, espeak-ng, fluidsynth and fluid-soundfont-gm
(scripts/bootstrap-assets.sh installs them; `make sounds` runs both).
"""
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
from sound_recipes import RECIPES  # noqa: E402

ROOT = os.path.dirname(HERE)
OUT = os.path.join(ROOT, "assets", "sounds")
CATALOGUE = os.path.join(ROOT, "src", "sound", "sound_catalogue.cpp")

TARGET_LUFS = -20.0
CEILING_DBFS = -1.6      # before encoding; the decoded MP3 may overshoot a little
DECODED_MAX_DBFS = -1.1  # after decoding
BITRATE_KBPS = 96
LONGEST = 9.8            # seconds
SHORTEST = 0.5       # the loudness meter needs a 0.4 s block
FADE_OUT = 0.06


def catalogue_files():
    """The file names of the play cells, in the board's order."""
    with open(CATALOGUE, encoding="utf-8") as f:
        return re.findall(r'A::PlayFile, "([^"]+)"', f.read())


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def trimmed(x, keep_tail):
    """The sound from its first audible sample (less half a millisecond) to the
    end of its last audible one, a 1 ms fade in and a short fade out; cut to
    LONGEST seconds, padded to SHORTEST."""
    top = s.peak(x)
    first = next(i for i, v in enumerate(x) if abs(v) > 0.02 * top)
    end = len(x)
    if not keep_tail:
        last = max(i for i, v in enumerate(x) if abs(v) > 0.001 * top)
        end = min(len(x), last + s.samples(0.03))
    y = x[max(0, first - s.samples(0.0005)):end]
    fade = s.samples(FADE_OUT)
    if len(y) > s.samples(LONGEST):
        y = y[:s.samples(LONGEST)]
        fade = s.samples(0.4)
    if len(y) < s.samples(SHORTEST):
        y.extend(s.silence(SHORTEST - s.seconds(len(y))))
    fade = min(fade, len(y) // 4)
    fade_in = s.samples(0.001)
    for i in range(fade_in):
        y[i] *= i / fade_in
    for i in range(fade):
        y[len(y) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade)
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
        gain = 10 ** ((TARGET_LUFS - t.loudness(probe)) / 20)
        x = type(x)("d", (v * gain for v in x))
        if s.peak(x) <= ceiling * 1.0001:
            return x
        x = limited(x, ceiling)
    return x


def decoded(mp3, tmp):
    """The MP3 as the player hears it: the encoder delay that LAME's tag
    records is dropped (ffmpeg does that too)."""
    out = os.path.join(tmp, "decoded.wav")
    t.run("ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", mp3, "-ac", "1", "-c:a", "pcm_s16le", out)
    return s.read(out)


def make(name, tmp):
    make_wav, keep_tail = RECIPES[name]
    rng = random.Random(zlib.crc32(name.encode("utf-8")))
    work = os.path.join(tmp, "work")
    os.makedirs(work)
    x = trimmed(s.read(make_wav(rng, work)), keep_tail)
    mp3 = os.path.join(OUT, name)
    ceiling = 10 ** (CEILING_DBFS / 20)
    for _ in range(4):
        final = os.path.join(tmp, "final.wav")
        s.write(final, levelled(x, tmp, ceiling))
        t.run("lame", "--quiet", "-m", "m", "--cbr", "-b", BITRATE_KBPS, "-q", 2, "--noreplaygain", final, mp3)
        over = db(s.peak(decoded(mp3, tmp))) - DECODED_MAX_DBFS
        if over <= 0:
            break
        ceiling *= 10 ** (-(over + 0.1) / 20)
    shutil.rmtree(work)
    sound = decoded(mp3, tmp)
    return {"name": name, "seconds": s.seconds(len(sound)), "peak": db(s.peak(sound)),
            "lufs": t.loudness(mp3), "bytes": os.path.getsize(mp3)}


def main(names):
    files = catalogue_files()
    missing = sorted(set(files) - set(RECIPES))
    extra = sorted(set(RECIPES) - set(files))
    if missing or extra:
        sys.exit(f"make_sounds: recipes and board differ: missing {missing}, not on the board {extra}")
    os.makedirs(OUT, exist_ok=True)
    wanted = [n for n in files if n in names] if names else files
    rows = []
    for name in wanted:
        with tempfile.TemporaryDirectory() as tmp:
            rows.append(make(name, tmp))
        r = rows[-1]
        print(f"{r['name']:<24}{r['seconds']:7.2f} s{r['peak']:8.2f} dBFS{r['lufs']:8.1f} LUFS{r['bytes']:8d} B",
              flush=True)
    total = sum(os.path.getsize(os.path.join(OUT, n)) for n in files if os.path.exists(os.path.join(OUT, n)))
    median = statistics.median(r["lufs"] for r in rows)
    print(f"{len(rows)} files made; loudness median {median:.1f} LUFS, "
          f"spread {min(r['lufs'] for r in rows) - median:+.1f} to {max(r['lufs'] for r in rows) - median:+.1f} LU")
    print(f"whole set: {total} bytes ({total / 1e6:.2f} MB)")


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except subprocess.CalledProcessError as e:
        sys.exit(f"make_sounds: {' '.join(map(str, e.cmd))} failed: {e.stderr}")
