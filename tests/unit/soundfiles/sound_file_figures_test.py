"""Each sound file of the board on its own, by tools/sound_figures.py: no
clipping once decoded, loudness that a laptop's or a phone's speaker still
plays, no rumble below hearing, no DC offset, no silent gap inside the sound
or left at its end. Then the measuring itself, on small sox-made fixtures
that each carry one of those faults.

    python3 sound_file_figures_test.py   (SOUNDBOARD_SOUNDS_DIR: assets/sounds)
"""
import glob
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


if __name__ == "__main__":
    unittest.main()
