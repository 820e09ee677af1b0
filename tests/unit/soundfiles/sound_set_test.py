"""The board's sound set as a whole: one loudness for all (each file within
3 LU of the set's median, by ffmpeg's EBU R128 meter) and no two files that
are (nearly) the same sound, by a cheap fingerprint: the spectrum's shape in
nine octave bands (sox) and the length.

    python3 sound_set_test.py            (SOUNDBOARD_SOUNDS_DIR: assets/sounds)
"""
import glob
import math
import os
import re
import subprocess
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

SOUNDS = os.environ.get("SOUNDBOARD_SOUNDS_DIR",
                        os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets", "sounds"))
BANDS = [(22 * 2 ** k, 44 * 2 ** k) for k in range(9)]  # octaves, 22 Hz to 11 kHz
SAME_SOUND = 1.5  # fingerprint distance under which two files count as one sound


def loudness(path):
    done = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128", "-f", "null", "-"],
                          check=True, capture_output=True, text=True)
    return float(re.findall(r"I:\s+(-?[\d.]+) LUFS", done.stderr)[-1])


def band_level(path, low, high):
    done = subprocess.run(["sox", path, "-n", "remix", "-", "sinc", f"{low}-{high}", "stats"],
                          check=True, capture_output=True, text=True)
    rms = re.search(r"RMS lev dB\s+(\S+)", done.stderr).group(1)
    return -150.0 if rms == "-inf" else float(rms)


def seconds(path):
    return float(subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout)


def fingerprint(path):
    """(band levels relative to their mean in dB, length in seconds)."""
    levels = [band_level(path, low, high) for low, high in BANDS]
    mean = sum(levels) / len(levels)
    return [v - mean for v in levels], seconds(path)


def distance(a, b):
    """dB of spectral shape apart (RMS over the bands) plus 20 per second of
    length apart."""
    (shape_a, len_a), (shape_b, len_b) = a, b
    spectral = math.sqrt(sum((x - y) ** 2 for x, y in zip(shape_a, shape_b)) / len(shape_a))
    return spectral + 20 * abs(len_a - len_b)


class SoundSet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = sorted(glob.glob(os.path.join(SOUNDS, "*.mp3")))
        with ThreadPoolExecutor(2) as pool:
            cls.fingerprints = dict(zip(cls.files, pool.map(fingerprint, cls.files)))

    def test_the_set_is_there(self):
        self.assertEqual(len(self.files), 46)

    def test_every_file_is_within_3_lu_of_the_median_loudness(self):
        with ThreadPoolExecutor(2) as pool:
            levels = dict(zip(self.files, pool.map(loudness, self.files)))
        ordered = sorted(levels.values())
        median = (ordered[22] + ordered[23]) / 2
        for path, lufs in levels.items():
            with self.subTest(os.path.basename(path)):
                self.assertLessEqual(abs(lufs - median), 3.0, f"{lufs:.1f} LUFS against the median {median:.1f}")

    def test_no_two_files_are_the_same_sound(self):
        closest = min((distance(self.fingerprints[a], self.fingerprints[b]), a, b)
                      for i, a in enumerate(self.files) for b in self.files[i + 1:])
        # With room to spare: the nearest two sounds of the set lie at least
        # twice the threshold apart.
        self.assertGreater(closest[0], 2 * SAME_SOUND,
                           f"{os.path.basename(closest[1])} and {os.path.basename(closest[2])} are nearly one sound")

    def test_one_file_levelled_and_decoded_again_counts_as_the_same_sound(self):
        # The fingerprint does catch a double: one file, 4 dB quieter and
        # decoded to WAV, is the same sound as the file itself.
        original = os.path.join(SOUNDS, "敲锣声音.mp3")
        with tempfile.TemporaryDirectory() as tmp:
            copy = os.path.join(tmp, "copy.wav")
            subprocess.run(["sox", original, copy, "gain", "-4"], check=True, capture_output=True)
            self.assertLess(distance(fingerprint(copy), self.fingerprints[original]), SAME_SOUND)


if __name__ == "__main__":
    unittest.main()
