"""Voices without words: vowels shaped from a buzz (sox boosts the formants of
the vowel), laughs as trains of "ha" syllables, and crowds of either. Used by
sound_recipes.py."""
import math
import os

import sound_synth as s
from sound_tools import sox, sox_mix

# Formant boosts of a vowel for an adult man: (centre Hz, width in octaves, dB).
VOWELS = {
    "a": [(750, 0.9, 14), (1200, 0.8, 11), (2600, 0.8, 8)],
    "e": [(550, 0.9, 13), (1800, 0.8, 11), (2550, 0.8, 8)],
    "i": [(320, 0.9, 12), (2300, 0.7, 12), (3000, 0.8, 9)],
    "o": [(480, 0.9, 14), (850, 0.8, 11), (2500, 0.8, 6)],
    "u": [(330, 0.9, 14), (750, 0.8, 10), (2300, 0.8, 5)],
    "m": [(260, 0.8, 12), (1000, 0.7, -12), (2200, 0.8, -12)],
}


def formants(vowel, scale=1.0):
    """sox effects that colour a buzz as vowel; scale > 1 for women (1.17) and
    children (1.3)."""
    fx = ["highpass", "70", "lowpass", str(int(4500 * scale))]
    for hz, width, gain in VOWELS[vowel]:
        fx += ["equalizer", str(int(hz * scale)), f"{width}o", str(gain)]
    return fx


def voiced(tmp, name, rng, sec, f0, amp, vowel, scale=1.0, *effects, **source):
    """A vowel of sec seconds with pitch f0(t) and level amp(t); source: the
    buzz's vibrato, jitter, breath and shape. Returns the WAV's path."""
    raw = os.path.join(tmp, name + ".buzz.wav")
    out = os.path.join(tmp, name + ".wav")
    s.write(raw, s.buzz(rng, sec, f0, amp, **source))
    sox(raw, out, *formants(vowel, scale), *effects)
    os.unlink(raw)
    return out


def laugh_envelope(count, rate, decay=0.12):
    """Level of a train of count "ha" syllables at rate per second: each rises
    fast and falls; the train fades towards its end."""
    period = 1.0 / rate

    def amp(t):
        k = int(t / period)
        if k >= count:
            return 0.0
        u = (t - k * period) / period
        syllable = u / 0.12 if u < 0.12 else max(0.0, 1.0 - (u - 0.12) / 0.5)
        return syllable * math.exp(-k * decay)
    return amp


def laugh(tmp, name, rng, count, rate, f0_top, f0_fall, vowel="a", scale=1.0, breath=0.25, *effects):
    """One laugh: count syllables, each starting at f0_top and falling by
    f0_fall (a fraction) towards its end, every syllable a little lower than the
    one before; an "h" of breath at the head of each syllable."""
    period = 1.0 / rate
    sec = count * period + 0.2

    def f0(t):
        k = int(t / period)
        u = (t - k * period) / period
        return f0_top * (1.0 - 0.03 * k) * (1.0 - f0_fall * u)
    amp = laugh_envelope(count, rate)
    vowel_path = voiced(tmp, name + ".v", rng, sec, f0, amp, vowel, scale, breath=breath, jitter=0.01,
                        vibrato=(0, 0), rough=0.04)
    # The "h": breath noise at each syllable's head.
    def h_env(t):
        k = int(t / period)
        u = (t - k * period) / period
        return 0.35 * math.exp(-k * 0.12) if (k < count and u < 0.1) else 0.0
    h_raw = os.path.join(tmp, name + ".h.raw.wav")
    h_path = os.path.join(tmp, name + ".h.wav")
    s.write(h_raw, s.shaped(s.noise(rng, sec), h_env))
    sox(h_raw, h_path, "bandpass", str(int(1400 * scale)), "1.5o")
    out = os.path.join(tmp, name + ".wav")
    sox_mix(out, [vowel_path, h_path], *effects)
    for p in (vowel_path, h_path, h_raw):
        os.unlink(p)
    return out


def crowd(tmp, name, rng, voices, spread, make_one, *effects):
    """voices people, each made by make_one(index) (a WAV path), entering
    within spread seconds of each other, at levels 0.3..1."""
    one_paths = [make_one(i) for i in range(voices)]
    total = s.silence(0.0)
    for p in one_paths:
        s.add(total, s.read(p), rng.uniform(0.0, spread), rng.uniform(0.3, 1.0))
        os.unlink(p)
    raw = os.path.join(tmp, name + ".crowd.wav")
    out = os.path.join(tmp, name + ".wav")
    s.write(raw, total)
    sox(raw, out, *effects)
    os.unlink(raw)
    return out
