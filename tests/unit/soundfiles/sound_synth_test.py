"""The generator's voiced source is band-limited: a pulse train at a high
pitch keeps its harmonics and folds none of the ones above half the sample
rate back into the band, where they would sound as tones that move against
the pitch (the whine of a synthesised rotor, the top of a scream).

    python3 sound_synth_test.py
"""
import math
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))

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


if __name__ == "__main__":
    unittest.main()
