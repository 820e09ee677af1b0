"""The generator's voiced source is band-limited: a pulse train at a high
pitch keeps its harmonics and folds none of the ones above half the sample
rate back into the band, where they would sound as tones that move against
the pitch (the whine of a synthesised rotor, the top of a scream). Its
jitter wobbles the pitch around the contour it is given and never leads it
away: two voices of one scream stay one scream.

    python3 sound_synth_test.py
"""
import math
import os
import random
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))

import sound_figures  # noqa: E402
import sound_synth as s  # noqa: E402

F0 = 1900.0
HARMONIC_3 = 3 * F0                  # 5700 Hz, a harmonic that belongs there
FOLDED_20 = s.RATE - 20 * F0         # 6100 Hz: where the 20th harmonic (38 kHz) lands if it folds


def level(signal, hz):
    """Amplitude of the hz component of signal (Goertzel)."""
    w = 2 * math.pi * hz / s.RATE
    c = 2 * math.cos(w)
    a = b = 0.0
    for v in signal:
        a, b = v + c * a - b, a
    return math.sqrt(max(a * a + b * b - c * a * b, 0.0)) / len(signal)


def db(x, ref):
    return 20 * math.log10(max(x, 1e-12) / ref)


class BandLimitedBuzz(unittest.TestCase):
    def test_a_high_buzz_keeps_its_harmonics_and_folds_none_back(self):
        for shape in (1.0, 0.4, 1.8):  # a plain, a soft and a harsh pulse
            with self.subTest(shape=shape):
                x = s.buzz(random.Random(1), 0.5, lambda t: F0, lambda t: 1.0, shape=shape)
                fundamental = level(x, F0)
                self.assertGreater(db(level(x, HARMONIC_3), fundamental), -20)
                # A plain sawtooth computed sample by sample puts it at -26 dB.
                self.assertLess(db(level(x, FOLDED_20), fundamental), -45)

    def test_a_rough_buzz_smears_its_upper_harmonics(self):
        # Cycles of their own length each: a strained voice. Its tenth
        # harmonic is no longer one clean line, as a steady buzz's is.
        steady = s.buzz(random.Random(2), 0.5, lambda t: 200.0, lambda t: 1.0)
        rough = s.buzz(random.Random(2), 0.5, lambda t: 200.0, lambda t: 1.0, rough=0.05)
        self.assertLess(db(level(rough, 2000.0), level(steady, 2000.0)), -10)


# A scream's pitch: up, held, down.
SCREAM = s.envelope([(0, 820), (0.12, 1180), (0.5, 1250), (1.1, 1150), (1.5, 1080), (1.75, 760)])


class JitterKeepsToTheContour(unittest.TestCase):
    SECONDS = 1.8

    def deviations(self, jitter, seed):
        """|tracked pitch / contour - 1| of each 30 ms frame of a buzz."""
        x = s.buzz(random.Random(seed), self.SECONDS, SCREAM, lambda t: 0.5, jitter=jitter)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "buzz.wav")
            s.write(path, x)
            track = sound_figures.pitch_track(path, 500, 2000)
        found = [abs(f / SCREAM(t) - 1) for t, f in track if f]
        self.assertGreater(len(found), 0.9 * len(track), "the tracker lost the buzz")
        return sorted(found)

    def test_the_pitch_stays_within_a_few_per_cent_of_the_contour(self):
        for jitter in (0.005, 0.02, s.JITTER_MOST):
            for seed in range(3):
                with self.subTest(jitter=jitter, seed=seed):
                    found = self.deviations(jitter, seed)
                    self.assertLess(found[len(found) // 2], 0.025, "median")
                    self.assertLess(found[-1], 2 * s.JITTER_MOST + 0.01, "the worst frame")

    def test_jitter_does_wobble_the_pitch(self):
        steady, wobbling = self.deviations(0.0, 1), self.deviations(s.JITTER_MOST, 1)
        mean = lambda v: sum(v) / len(v)  # noqa: E731
        self.assertLess(mean(steady), 0.005)  # what the tracker itself misses of a moving contour
        self.assertGreater(mean(wobbling), 0.01)

    def test_a_jitter_beyond_a_few_per_cent_is_refused(self):
        with self.assertRaises(ValueError):
            s.buzz(random.Random(1), 0.1, lambda t: 200.0, lambda t: 1.0, jitter=0.12)


if __name__ == "__main__":
    unittest.main()
