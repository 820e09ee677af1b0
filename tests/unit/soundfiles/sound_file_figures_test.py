"""Each sound file of the board on its own, by tools/sound_figures.py: no
clipping once decoded, loudness that a laptop's or a phone's speaker still
plays, no rumble below hearing, no DC offset, no silent gap inside the sound
or left at its end. The files whose names promise something measurable show
it: applause claps, a scream keeps to its pitch, a gun's slide has weight, a
child shouts. Then the measuring itself, on small sox-made fixtures that each
carry one of those faults or features.

    python3 sound_file_figures_test.py   (SOUNDBOARD_SOUNDS_DIR: assets/sounds)
"""
import glob
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import sound_figures  # noqa: E402 (found through the path above)
import sound_recipes  # noqa: E402
import sound_synth  # noqa: E402

SOUNDS = os.environ.get("SOUNDBOARD_SOUNDS_DIR", os.path.join(HERE, "..", "..", "..", "assets", "sounds"))

# (what a file must show, whether it is a quiet check, the test, the figure
# shown when it fails)
CHECKS = [
    ("true peak <= -1.0 dBTP", False,  # headroom for the decoder and the sound card's resampler
     lambda f: f.true_peak_dbtp <= -1.0, lambda f: f"{f.true_peak_dbtp:.1f} dBTP"),
    ("RMS below 20 Hz < -40 dBFS", False,
     lambda f: f.sub20_rms_dbfs < -40.0, lambda f: f"{f.sub20_rms_dbfs:.1f} dBFS"),
    ("|DC| < 0.002", False,
     lambda f: abs(f.dc) < 0.002, lambda f: f"{f.dc:+.4f}"),
    ("<= 10 LU lost through a 200 Hz high-pass", False,
     lambda f: f.lufs - f.lufs_highpassed <= 10.0, lambda f: f"{f.lufs:.1f} -> {f.lufs_highpassed:.1f} LUFS"),
    ("no quiet stretch > 0.5 s inside the sound", True,
     lambda f: f.longest_quiet_inside <= 0.5, lambda f: f"{f.longest_quiet_inside:.2f} s"),
    ("no quiet stretch > 0.5 s at the end", True,
     lambda f: f.quiet_tail <= 0.5, lambda f: f"{f.quiet_tail:.2f} s"),
]

# Files whose silence is part of the sound: only the quiet checks are left out.
QUIET_IS_INTENDED = {
    "乌鸦飞过.mp3": "the crow has flown past; the empty sky after it is the joke",
}


class EveryFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = sorted(glob.glob(os.path.join(SOUNDS, "*.mp3")))
        with ThreadPoolExecutor(2) as pool:
            cls.figures = dict(zip(cls.files, pool.map(sound_figures.measure, cls.files)))

    def test_the_set_is_there(self):
        self.assertEqual(len(self.files), 46)

    def test_every_file_plays_clean_and_whole(self):
        for path, f in self.figures.items():
            name = os.path.basename(path)
            with self.subTest(name):
                failed = [f"{what}: {shown(f)}" for what, quiet, holds, shown in CHECKS
                          if not holds(f) and not (quiet and name in QUIET_IS_INTENDED)]
                self.assertEqual(failed, [])

    def test_the_files_let_off_the_quiet_checks_are_in_the_set(self):
        names = {os.path.basename(p) for p in self.files}
        self.assertLessEqual(set(QUIET_IS_INTENDED), names)


def share_on_contour(path, contour, low_hz, high_hz, start, end, within):
    """The share of path's 10 ms frames from start to end seconds whose pitch
    is found and lies within a fraction within of contour (s, Hz points)."""
    at = sound_synth.envelope(contour)
    frames = [(t, f) for t, f in sound_figures.pitch_track(path, low_hz, high_hz) if start <= t <= end]
    kept = sum(1 for t, f in frames if f and abs(f / at(t) - 1) <= within)
    return kept / len(frames) if frames else 0.0


def pitch_span_semitones(path, low_hz, high_hz):
    """How far a voice's pitch ranges: its 10th to its 90th percentile over
    the frames where a pitch is found, in semitones (a stray frame an octave
    off does not count)."""
    found = sorted(f for _, f in sound_figures.pitch_track(path, low_hz, high_hz) if f)
    if len(found) < 10:
        return 0.0
    return 12 * math.log2(found[len(found) * 9 // 10] / found[len(found) // 10])


# (file, what it must show, its figure, the test, how the figure is shown)
CHARACTER = [
    ("激烈掌声.mp3", "single claps stand out: 1-4 kHz envelope's coefficient of variation >= 0.9",
     sound_figures.band_envelope_cv, lambda v: v >= 0.9, "{:.2f}"),
    ("欢呼掌声.mp3", "single claps stand out: 1-4 kHz envelope's coefficient of variation >= 0.9",
     sound_figures.band_envelope_cv, lambda v: v >= 0.9, "{:.2f}"),
    ("尖叫声.mp3", "the pitch keeps to its contour: within 4 % in >= 80 % of the frames from 0.15 s to 1.5 s",
     lambda p: share_on_contour(p, sound_recipes.SCREAM_PITCH, 500, 2000, 0.15, 1.5, 0.04), lambda v: v >= 0.8,
     "{:.0%}"),
    ("给枪上膛.mp3", "the slide has weight: >= a tenth of the energy below 1 kHz",
     lambda p: sound_figures.band_share(p, high=1000), lambda v: v >= 0.1, "{:.3f}"),
    ("小孩叫声.mp3", "a shout, not a reading: the pitch spans >= 6 semitones",
     lambda p: pitch_span_semitones(p, 150, 1000), lambda v: v >= 6.0, "{:.1f} semitones"),
]


class WhatTheNamesPromise(unittest.TestCase):
    def test_each_file_shows_what_its_name_promises(self):
        for name, what, figure, holds, shown in CHARACTER:
            with self.subTest(name, what=what):
                value = figure(os.path.join(SOUNDS, name))
                self.assertTrue(holds(value), f"{what}: {shown.format(value)}")


def sox(out, inputs, effects):
    """out: a 44.1 kHz 16-bit mono WAV, inputs through effects. -D: no
    dither, so silence stays digital silence."""
    subprocess.run(["sox", "-D", *inputs, "-r", "44100", "-b", "16", "-c", "1", out, *map(str, effects)],
                   check=True, capture_output=True)


def nothing(channels=1):
    """The inputs by which sox's synth makes a sound from nothing."""
    return ["-r", "44100", "-c", str(channels), "-n"]


class Measuring(unittest.TestCase):
    """Each fixture carries one of the faults the checks above look for,
    most of them beside a sound without it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def path(self, name):
        return os.path.join(self.tmp.name, name)

    def tone(self, name, seconds, rms_dbfs, *effects):
        """A 1 kHz sine (whose RMS is 3 dB below its peak)."""
        sox(self.path(name), nothing(), ["synth", seconds, "sine", 1000, "gain", rms_dbfs + 3, *effects])
        return self.path(name)

    def test_quiet_stretches_inside_and_at_the_end(self):
        # Quiet is below -50 dBFS: a soft tone just above it, a hush just below.
        tone, hush = self.tone("tone.wav", 1, -45), self.tone("hush.wav", 1, -55)
        silence = self.path("silence.wav")
        sox(silence, nothing(), ["trim", 0, 1])
        cases = [  # pieces, longest quiet inside, quiet tail (s)
            ([tone, tone], 0.0, 0.0),
            ([tone, silence, tone], 1.0, 0.0),
            ([tone, hush, tone], 1.0, 0.0),
            ([tone, silence, tone, silence, tone], 1.0, 0.0),  # the longest, not the sum
            ([tone, silence], 0.0, 1.0),
            ([silence, tone], 0.0, 0.0),  # the head is not counted
            ([silence], 0.0, 1.0),  # nothing audible: all of it is the tail
        ]
        for pieces, inside, tail in cases:
            with self.subTest(" + ".join(os.path.basename(p)[:-4] for p in pieces)):
                joined = self.path("joined.wav")
                sox(joined, pieces, [])
                f = sound_figures.measure(joined)
                self.assertAlmostEqual(f.longest_quiet_inside, inside, delta=0.02)
                self.assertAlmostEqual(f.quiet_tail, tail, delta=0.02)
                self.assertAlmostEqual(f.seconds, len(pieces), delta=0.01)

    def test_level_below_20_hz(self):
        cases = [  # name, frequencies mixed, has content below 20 Hz
            ("10 Hz + 1 kHz", [10, 1000], True),
            ("40 Hz + 1 kHz", [40, 1000], False),
            ("1 kHz", [1000], False),
        ]
        for name, frequencies, below_20 in cases:
            with self.subTest(name):
                mix = self.path("mix.wav")
                synth = sum([["sine", hz] for hz in frequencies], [])
                # Faded in and out: a tone that starts with a jump has some
                # energy at every frequency, also below 20 Hz.
                sox(mix, nothing(len(frequencies)),
                    ["synth", 3, *synth, "channels", 1, "gain", -6, "fade", 0.5, 3, 0.5])
                level = sound_figures.measure(mix).sub20_rms_dbfs
                if below_20:
                    self.assertGreater(level, -20)
                else:
                    self.assertLess(level, -50)

    def test_dc_offset(self):
        for dc in (0.05, -0.05, 0.0):
            with self.subTest(dc=dc):
                f = sound_figures.measure(self.tone(f"dc{dc}.wav", 1, -9, "dcshift", dc))
                self.assertAlmostEqual(f.dc, dc, delta=0.0005)

    def test_loudness_a_small_speaker_keeps(self):
        cases = [  # Hz, LU lost through the 200 Hz high-pass: at least, at most
            (60, 25.0, 100.0),
            (1000, 0.0, 0.5),
        ]
        for hz, least, most in cases:
            with self.subTest(hz=hz):
                tone = self.path(f"{hz}.wav")
                sox(tone, nothing(), ["synth", 3, "sine", hz, "gain", -10])
                f = sound_figures.measure(tone)
                self.assertGreaterEqual(f.lufs - f.lufs_highpassed, least)
                self.assertLessEqual(f.lufs - f.lufs_highpassed, most)

    def test_true_peak_above_the_sample_peak(self):
        # A square wave at a quarter of the rate: samples +a +a -a -a, which
        # are a sine's samples 45 degrees off its crests, so the wave between
        # them peaks 3 dB above them.
        square = self.path("square.wav")
        sox(square, nothing(), ["synth", 1, "square", 11025, "gain", -1])
        stats = subprocess.run(["sox", square, "-n", "stats"], check=True, capture_output=True, text=True).stderr
        sample_peak = float(re.search(r"Pk lev dB\s+(\S+)", stats).group(1))
        self.assertAlmostEqual(sample_peak, -1.0, delta=0.05)
        self.assertGreater(sound_figures.measure(square).true_peak_dbtp, 1.0)

    def test_single_claps_stand_out_of_noise_and_a_swell_does_not_count(self):
        noise, swell, claps = self.path("noise.wav"), self.path("swell.wav"), self.path("claps.wav")
        sox(noise, nothing(), ["synth", 4, "whitenoise", "gain", -10])
        sox(swell, nothing(), ["synth", 4, "whitenoise", "gain", -10, "fade", "t", 2, 4, 2])
        # 8 ms of noise four times a second, as a single clapper would.
        sox(claps, nothing(), ["synth", 0.008, "whitenoise", "fade", "t", 0, 0.008, 0.007, "pad", 0, 0.242,
                               "repeat", 15])
        cases = [  # fixture, least, most
            (noise, 0.45, 0.6),   # the Rayleigh distribution's 0.52
            (swell, 0.45, 0.7),
            (claps, 1.5, 100.0),
        ]
        for path, least, most in cases:
            with self.subTest(os.path.basename(path)):
                cv = sound_figures.band_envelope_cv(path)
                self.assertGreaterEqual(cv, least)
                self.assertLessEqual(cv, most)

    def test_the_pitch_of_a_glide_and_none_in_noise_or_silence(self):
        for low, high, start, end in ((500, 2000, 700, 1400), (150, 1000, 200, 500)):
            with self.subTest(f"{start}:{end} Hz"):
                glide = self.path("glide.wav")
                sox(glide, nothing(), ["synth", 1.5, "sawtooth", f"{start}:{end}", "gain", -10])
                track = sound_figures.pitch_track(glide, low, high)
                expected = lambda t: start + (end - start) * t / 1.5  # noqa: E731 (sox's ":" glides linearly)
                inside = [(t, f) for t, f in track if 0.05 < t < 1.45]
                self.assertTrue(all(f and abs(f / expected(t) - 1) < 0.01 for t, f in inside),
                                [(round(t, 2), f and round(f)) for t, f in inside])
        noise, silence = self.path("noise.wav"), self.path("silence.wav")
        sox(noise, nothing(), ["synth", 1, "whitenoise", "gain", -10])
        sox(silence, nothing(), ["trim", 0, 1])
        for path in (noise, silence):
            with self.subTest(os.path.basename(path)):
                track = sound_figures.pitch_track(path, 150, 1000)
                self.assertLessEqual(sum(1 for _, f in track if f), len(track) // 10)

    def test_the_share_of_energy_below_1_khz(self):
        cases = [  # tones mixed at one level, share below 1 kHz: least, most
            ([300], 0.98, 1.0),
            ([300, 3000], 0.45, 0.55),
            ([3000], 0.0, 0.01),
        ]
        for frequencies, least, most in cases:
            with self.subTest(frequencies=frequencies):
                mix = self.path("mix.wav")
                synth = sum([["sine", hz] for hz in frequencies], [])
                sox(mix, nothing(len(frequencies)), ["synth", 1, *synth, "channels", 1, "gain", -6])
                share = sound_figures.band_share(mix, high=1000)
                self.assertGreaterEqual(share, least)
                self.assertLessEqual(share, most)


if __name__ == "__main__":
    unittest.main()
