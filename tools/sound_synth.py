"""Sample-level building blocks of the board's sounds: noise, a voiced buzz
with a pitch contour, envelopes, mixing, and mono 16-bit WAV files at 44.1 kHz.

Everything random takes a random.Random, so a seed fixes every sample. The
filters, reverbs and pitch shifts are sox's (see make_sounds.py); here lies
only what needs a curve over time.
"""
import array
import math
import wave

RATE = 44100


def seconds(n):
    return n / RATE


def samples(sec):
    return int(round(sec * RATE))


def silence(sec):
    return array.array("d", bytes(8 * samples(sec)))


def noise(rng, sec):
    return array.array("d", (rng.uniform(-1.0, 1.0) for _ in range(samples(sec))))


def _blep(t, dt):
    """The polynomial band-limited step's correction at phase t (0..1) for a
    phase step of dt: what keeps a sawtooth's jump from folding tones back
    from above half the sample rate."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


JITTER_MOST = 0.03     # a voice that wobbles more sounds out of tune, not alive
JITTER_TIME = 0.03     # s: how soon the wobble is pulled back to the contour
JITTER_STEP = 64       # samples between two steps of the wobble
_JITTER_PULL = JITTER_STEP / (JITTER_TIME * RATE)
# An AR(1) process x' = (1 - p) x + k u with u uniform on -1..1 (variance
# 1/3) settles at a variance of k^2 / 3 / (2p - p^2).
_JITTER_KICK = math.sqrt(3 * (2 * _JITTER_PULL - _JITTER_PULL ** 2))


def buzz(rng, sec, f0, amp, vibrato=(5.5, 0.0), jitter=0.0, breath=0.0, shape=1.0, rough=0.0):
    """A voiced source: a band-limited pulse train whose pitch follows f0(t)
    and level amp(t) (callables of seconds), with vibrato (rate Hz, depth as a
    fraction of f0), jitter (a small, fast random wobble of pitch around
    f0(t): its RMS as a fraction, at most JITTER_MOST, never straying more
    than twice that), aspiration noise (breath, 0..1) and roughness (rough:
    each cycle's length and level drawn anew, a fraction; a strained or
    crying voice). shape > 1 makes the pulse narrower and harsher."""
    if not 0.0 <= jitter <= JITTER_MOST:
        raise ValueError(f"jitter {jitter} outside 0..{JITTER_MOST}")
    out = array.array("d", bytes(8 * samples(sec)))
    phase = 0.0
    wander = 0.0  # the wobble's deviation from f0(t), a fraction
    cycle_pitch, cycle_level = 1.0, 1.0
    vib_rate, vib_depth = vibrato
    for i in range(len(out)):
        t = i / RATE
        if i % JITTER_STEP == 0:
            # Pulled back towards the contour within JITTER_TIME; a uniform
            # step of this size keeps the wobble's RMS at jitter.
            wander += -wander * _JITTER_PULL + rng.uniform(-1.0, 1.0) * jitter * _JITTER_KICK
            wander = max(-2 * jitter, min(2 * jitter, wander))
        f = f0(t) * (1.0 + vib_depth * math.sin(2 * math.pi * vib_rate * t) + wander) * cycle_pitch
        dt = min(f / RATE, 0.5)
        phase += dt
        if phase >= 1.0:
            phase -= math.floor(phase)
            if rough:
                cycle_pitch = 1.0 + rng.uniform(-rough, rough)
                cycle_level = 1.0 + rng.uniform(-2 * rough, 2 * rough)
        saw = 1.0 - 2.0 * phase
        pulse = saw if shape == 1.0 else math.copysign(abs(saw) ** shape, saw)
        pulse += _blep(phase, dt)  # both jump from -1 to +1 as the phase wraps
        a = amp(t) * cycle_level
        out[i] = a * ((1.0 - breath) * pulse + breath * rng.uniform(-1.0, 1.0))
    return out


def sines(sec, partials):
    """Sum of decaying partials: (frequency Hz, level, decay seconds to 1/e,
    attack seconds). A bell, a gong, a blade."""
    out = array.array("d", bytes(8 * samples(sec)))
    for freq, level, decay, attack in partials:
        w = 2 * math.pi * freq / RATE
        n = min(len(out), samples(decay * 9))
        attack_n = max(1, samples(attack))
        for i in range(n):
            env = math.exp(-i / (decay * RATE)) * min(1.0, i / attack_n)
            out[i] += level * env * math.sin(w * i)
    return out


def shaped(signal, env):
    """signal times env(t)."""
    return array.array("d", (x * env(i / RATE) for i, x in enumerate(signal)))


def burst(rng, attack, decay, length=None):
    """A noise burst: rises in attack seconds, falls by 1/e every decay."""
    length = length or attack + decay * 7
    return shaped(noise(rng, length), lambda t: min(1.0, t / attack) if t < attack else math.exp(-(t - attack) / decay))


def add(dst, src, at, gain=1.0):
    """Mixes src into dst from at seconds on, growing dst as needed."""
    start = samples(at)
    end = start + len(src)
    if end > len(dst):
        dst.extend(array.array("d", bytes(8 * (end - len(dst)))))
    for i, x in enumerate(src):
        dst[start + i] += gain * x
    return dst


def envelope(points):
    """Piecewise-linear curve through (seconds, value) points, flat outside."""
    def at(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        return points[-1][1]
    return at


def peak(signal):
    return max((abs(x) for x in signal), default=0.0)


def write(path, signal):
    """Mono 16-bit WAV; scaled down only when it would clip."""
    top = peak(signal)
    scale = 32767.0 / top if top > 1.0 else 32767.0
    pcm = array.array("h", (int(round(x * scale)) for x in signal))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(pcm.tobytes())


def read(path):
    """A mono 16-bit WAV at RATE (as sox writes it in make_sounds.py)."""
    with wave.open(path, "rb") as f:
        assert f.getnchannels() == 1 and f.getsampwidth() == 2 and f.getframerate() == RATE, path
        pcm = array.array("h", f.readframes(f.getnframes()))
    return array.array("d", (x / 32768.0 for x in pcm))
