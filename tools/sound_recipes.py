"""How each of the 46 sounds of the board is made. Every recipe takes its own
random.Random (seeded from the file name, so a recipe changes only its own
file) and a scratch folder, and returns the path of a mono WAV. make_sounds.py
then trims, fades, levels and encodes it.
"""
import math
import os

import sound_synth as s
import sound_tools as t
from sound_voices import crowd, formants, laugh, voiced

RECIPES = {}


def recipe(file_name, keep_tail=False):
    """Registers a recipe for file_name. keep_tail: the silence at its end is
    part of the sound and stays."""
    def register(make):
        RECIPES[file_name] = (make, keep_tail)
        return make
    return register


def wav(tmp, name):
    return os.path.join(tmp, name + ".wav")


def write(tmp, name, signal, *effects):
    """Writes signal, then runs it through sox's effects; returns the path."""
    raw = wav(tmp, name + ".raw")
    out = wav(tmp, name)
    s.write(raw, signal)
    t.sox(raw, out, *effects)
    os.unlink(raw)
    return out


def decay(tau):
    return lambda x: math.exp(-x / tau)


# ---- guns -------------------------------------------------------------------

def shot(rng, crack_tau, body_tau, thump_hz):
    """One shot: a crack of noise, a body of lower noise, a falling thump."""
    crack = s.burst(rng, 0.0005, crack_tau)
    body = s.burst(rng, 0.002, body_tau)
    thump = s.buzz(rng, body_tau * 6, lambda x: thump_hz * (1 - 0.5 * min(1, x / 0.15)), decay(body_tau * 1.5))
    out = s.add(s.silence(0), crack, 0, 1.0)
    s.add(out, body, 0.001, 0.7)
    s.add(out, thump, 0.0, 0.8)
    return out


@recipe("手枪声音.mp3")
def pistol(rng, tmp):
    dry = write(tmp, "pistol.dry", shot(rng, 0.008, 0.05, 120), "lowpass", "7000", "bass", "+6", "overdrive", "8")
    return write(tmp, "pistol", s.add(s.read(dry), s.silence(1.2), 0.0),
                 "reverb", "70", "40", "45", "100", "15", "-3")


@recipe("开枪.mp3")
def rifle(rng, tmp):
    dry = write(tmp, "rifle.dry", shot(rng, 0.012, 0.09, 90), "lowpass", "5500", "bass", "+8", "overdrive", "12")
    return write(tmp, "rifle", s.add(s.read(dry), s.silence(3.0), 0.0),
                 "reverb", "60", "50", "80", "100", "20", "-2", "echo", "0.9", "0.8", "420", "0.45", "900", "0.25",
                 "1500", "0.12")


@recipe("机枪扫射.mp3")
def machine_gun(rng, tmp):
    out = s.silence(2.6)
    for k in range(16):
        s.add(out, shot(rng, 0.006, 0.035, 110), k * 0.085 + rng.uniform(0, 0.004), rng.uniform(0.8, 1.0))
    return write(tmp, "mg", out, "lowpass", "6000", "bass", "+6", "overdrive", "10",
                 "reverb", "40", "50", "40", "100", "10", "-3")


@recipe("给枪上膛.mp3")
def gun_cock(rng, tmp):
    def click(f1, f2, tau):
        return s.add(s.burst(rng, 0.0003, 0.003), s.sines(tau * 8, [(f1, 0.5, tau, 0.0002), (f2, 0.3, tau * 0.7, 0.0002)]), 0)
    out = s.silence(0.9)
    s.add(out, click(2900, 4700, 0.012), 0.0, 1.0)           # the slide lets go
    slide = s.shaped(s.noise(rng, 0.18), lambda x: 0.25 * math.sin(math.pi * x / 0.18))
    s.add(out, slide, 0.02, 1.0)                               # metal slides back
    s.add(out, click(2200, 3600, 0.018), 0.2, 0.9)            # back stop
    s.add(out, s.shaped(s.noise(rng, 0.1), lambda x: 0.2 * math.sin(math.pi * x / 0.1)), 0.32, 1.0)
    s.add(out, click(1700, 3100, 0.03), 0.42, 1.3)            # forward: locked
    return write(tmp, "cock", out, "highpass", "400", "equalizer", "3000", "1o", "6",
                 "reverb", "20", "50", "15", "100", "0", "-6")


# ---- voices without words -----------------------------------------------------

@recipe("尖叫声.mp3")
def scream(rng, tmp):
    f0 = s.envelope([(0, 950), (0.25, 1250), (1.2, 1180), (1.7, 900)])
    amp = s.envelope([(0, 0), (0.04, 1), (1.35, 0.9), (1.75, 0)])
    return voiced(tmp, "scream", rng, 1.8, f0, amp, "a", 1.35,
                  "overdrive", "6", "reverb", "20", vibrato=(7.0, 0.025), jitter=0.01, breath=0.15, shape=1.6)


@recipe("女人呻吟声.mp3")
def groan(rng, tmp):
    f0 = s.envelope([(0, 235), (0.5, 250), (1.3, 185), (1.8, 160)])
    amp = s.envelope([(0, 0), (0.12, 0.8), (0.6, 1.0), (1.5, 0.5), (1.85, 0)])
    hum = voiced(tmp, "groan.m", rng, 1.9, f0, amp, "m", 1.17, vibrato=(4.5, 0.01), jitter=0.004, breath=0.35)
    vowel = voiced(tmp, "groan.o", rng, 1.9, f0, amp, "o", 1.17, vibrato=(4.5, 0.01), jitter=0.004, breath=0.35)
    out = wav(tmp, "groan")
    t.sox_mix(out, [hum, vowel], "reverb", "15", levels=[1.0, 0.7])
    return out


def smack(rng, tau):
    """Lips parting: a soft suction, then a pop ringing at the mouth's
    resonance."""
    out = s.burst(rng, 0.002, 0.004)
    s.add(out, s.sines(tau * 8, [(1300, 0.8, tau, 0.0005), (2600, 0.3, tau * 0.6, 0.0005)]), 0.012)
    return out


@recipe("亲嘴声(敷衍).mp3")
def kiss_quick(rng, tmp):
    out = s.add(s.silence(0.6), smack(rng, 0.008), 0.0)
    return write(tmp, "kiss1", out, "highpass", "300", "reverb", "40", "50", "25")


@recipe("亲嘴声(女).mp3")
def kiss_long(rng, tmp):
    f0 = s.envelope([(0, 240), (0.7, 300), (1.0, 320)])
    hum = voiced(tmp, "kiss.mm", rng, 0.8, f0, s.envelope([(0, 0.2), (0.7, 1.0), (0.8, 0)]), "m", 1.17,
                 vibrato=(5, 0.02), breath=0.3)
    ah = voiced(tmp, "kiss.ah", rng, 0.9, s.envelope([(0, 330), (0.9, 250)]),
                s.envelope([(0, 0.6), (0.15, 0.5), (0.9, 0)]), "a", 1.17, breath=0.7)
    out = s.read(hum)
    s.add(out, smack(rng, 0.02), 0.78, 1.3)
    s.add(out, s.read(ah), 0.84, 0.6)
    return write(tmp, "kiss2", out, "reverb", "25")


@recipe("男人咳嗽声.mp3")
def cough(rng, tmp):
    out = s.silence(0.1)
    for k, at in enumerate((0.0, 0.38, 0.72)):
        burst = s.burst(rng, 0.006, 0.09 - 0.015 * k)
        s.add(out, burst, at, 1.0 - 0.15 * k)
        s.add(out, s.buzz(rng, 0.12, lambda x: 115 - 60 * x, decay(0.05), shape=1.4), at + 0.004, 0.6)
    return write(tmp, "cough", out, *formants("e"), "reverb", "15")


@recipe("乌鸦飞过.mp3", keep_tail=True)
def crow(rng, tmp):
    caws = s.silence(0)
    for k, at in enumerate((0.0, 0.55, 1.15)):
        f0 = s.envelope([(0, 560), (0.08, 620), (0.35, 480)])
        amp = s.envelope([(0, 0), (0.03, 1), (0.28, 0.7), (0.38, 0)])
        caw = voiced(tmp, f"caw{k}", rng, 0.4, f0, amp, "a", 1.5, breath=0.45, jitter=0.03, shape=1.8)
        s.add(caws, s.read(caw), at, [0.6, 1.0, 0.55][k])  # it comes near and goes
    caws = write(tmp, "caws", caws, "bandpass", "1500", "1.2o", "overdrive", "10", "reverb", "35")
    out = s.read(caws)
    s.add(out, s.silence(2.2), len(out) / s.RATE)  # the awkward pause
    return write(tmp, "crow", out)


@recipe("打呼噜.mp3")
def snore(rng, tmp):
    out = s.silence(0)
    for k in range(2):
        at = k * 2.4
        rattle = s.buzz(rng, 1.2, lambda x: 38 + 6 * math.sin(x * 3), s.envelope([(0, 0.2), (0.5, 1), (1.1, 0.6), (1.2, 0)]),
                        jitter=0.05, breath=0.5, shape=2.0)
        s.add(out, rattle, at)
        exhale = s.shaped(s.noise(rng, 0.9), s.envelope([(0, 0), (0.2, 0.35), (0.9, 0)]))
        s.add(out, exhale, at + 1.3)
    return write(tmp, "snore", out, "lowpass", "1200", "equalizer", "450", "1o", "10", "reverb", "15")


@recipe("打饱嗝声.mp3")
def burp(rng, tmp):
    f0 = s.envelope([(0, 95), (0.2, 80), (0.7, 62)])
    amp = s.envelope([(0, 0), (0.02, 1), (0.5, 0.8), (0.75, 0)])
    return voiced(tmp, "burp", rng, 0.8, f0, amp, "o", 1.0, "overdrive", "12", "reverb", "20",
                  jitter=0.12, breath=0.3, shape=2.2)


@recipe("哈欠声.mp3")
def yawn(rng, tmp):
    inhale = s.shaped(s.noise(rng, 0.9), s.envelope([(0, 0.3), (0.6, 0.6), (0.9, 0.1)]))
    inhale = write(tmp, "yawn.in", inhale, "bandpass", "1500", "1.5o")
    f0 = s.envelope([(0, 260), (0.8, 330), (1.8, 220), (2.5, 150)])
    amp = s.envelope([(0, 0), (0.2, 0.9), (1.6, 1.0), (2.5, 0)])
    ah = voiced(tmp, "yawn.a", rng, 2.5, f0, amp, "a", 1.0, vibrato=(4, 0.015), breath=0.4, jitter=0.004)
    oh = voiced(tmp, "yawn.o", rng, 2.5, f0, amp, "o", 1.0, vibrato=(4, 0.015), breath=0.4, jitter=0.004)
    out = s.read(inhale)
    a, o = s.read(ah), s.read(oh)
    # "aaah" turning into "ohh"
    morph = [x * (1 - i / len(a)) + y * i / len(a) for i, (x, y) in enumerate(zip(a, o))]
    s.add(out, morph, 0.75, 1.2)
    return write(tmp, "yawn", out, "reverb", "20")


def wail(rng, tmp, name, contour, vowel, scale):
    f0 = s.envelope(contour)
    end = contour[-1][0]
    amp = s.envelope([(0, 0), (0.12, 1), (end - 0.5, 0.9), (end, 0)])
    return voiced(tmp, name, rng, end, f0, amp, vowel, scale,
                  "flanger", "3", "2", "0", "60", "0.5", "reverb", "90", "50", "100", "100", "40",
                  "echo", "0.8", "0.7", "350", "0.35",
                  vibrato=(3.5, 0.04), breath=0.3, jitter=0.003, shape=0.6)


@recipe("鬼叫声(男).mp3")
def ghost_man(rng, tmp):
    return wail(rng, tmp, "ghostm", [(0, 110), (1.0, 170), (2.0, 220), (3.0, 120), (3.8, 95)], "u", 1.0)


@recipe("鬼叫声(女).mp3")
def ghost_woman(rng, tmp):
    return wail(rng, tmp, "ghostf", [(0, 520), (0.7, 820), (1.6, 640), (2.4, 900), (3.4, 420)], "i", 1.2)


@recipe("狗叫.mp3")
def dog(rng, tmp):
    out = s.silence(0)
    for k, at in enumerate((0.0, 0.3, 0.95, 1.22)):
        top = rng.uniform(430, 520)
        bark = voiced(tmp, f"bark{k}", rng, 0.2, s.envelope([(0, top * 0.8), (0.03, top), (0.2, top * 0.6)]),
                      s.envelope([(0, 0), (0.012, 1), (0.08, 0.7), (0.2, 0)]), "a", 1.25,
                      breath=0.45, jitter=0.03, shape=1.8)
        s.add(out, s.read(bark), at)
    return write(tmp, "dog", out, "overdrive", "10", "reverb", "30")


@recipe("婴儿笑声.mp3")
def baby_laugh(rng, tmp):
    out = s.silence(0)
    at = 0.0
    for k, (n, top) in enumerate(((4, 480), (5, 560), (3, 620))):
        one = laugh(tmp, f"baby{k}", rng, n, 7.5, top, 0.2, "a", 1.35, 0.3)
        s.add(out, s.read(one), at)
        at += n / 7.5 + 0.3
    # the squealed breath in between
    s.add(out, s.buzz(rng, 0.25, s.envelope([(0, 700), (0.25, 900)]), s.envelope([(0, 0), (0.1, 0.3), (0.25, 0)]),
                      breath=0.8), at - 0.3, 0.8)
    return write(tmp, "baby", out, "reverb", "15")


@recipe("小孩哭声.mp3")
def child_cry(rng, tmp):
    out = s.silence(0)
    at = 0.0
    for k, length in enumerate((1.3, 0.6, 1.5)):
        f0 = s.envelope([(0, 420), (0.15, 520), (length * 0.7, 480), (length, 380)])
        amp = s.envelope([(0, 0), (0.08, 1), (length - 0.2, 0.8), (length, 0)])
        sob = voiced(tmp, f"cry{k}", rng, length, f0, amp, "a" if k != 1 else "e", 1.35,
                     vibrato=(6, 0.03), jitter=0.02, breath=0.2, shape=1.4)
        s.add(out, s.read(sob), at)
        at += length + 0.08
        gasp = s.shaped(s.noise(rng, 0.18), s.envelope([(0, 0), (0.05, 0.3), (0.18, 0)]))
        s.add(out, gasp, at, 0.7)
        at += 0.22
    return write(tmp, "cry", out, "reverb", "15")


# ---- laughs -------------------------------------------------------------------

@recipe("群众笑声.mp3")
def crowd_laugh(rng, tmp):
    def one(i):
        man = i % 3 != 0
        return laugh(tmp, f"cl{i}", rng, rng.randint(6, 12), rng.uniform(4.2, 6.0),
                     rng.uniform(130, 190) if man else rng.uniform(250, 340), rng.uniform(0.1, 0.3),
                     rng.choice("aaeo"), 1.0 if man else 1.17, 0.3)
    return crowd(tmp, "crowdlaugh", rng, 22, 0.9, one, "reverb", "50", "50", "60")


@recipe("贱笑.mp3")
def snicker(rng, tmp):
    # Breath pushed out through the nose, a "hm" under it.
    out = s.silence(0)
    for k in range(7):
        at = k * 0.13 + (0.25 if k > 3 else 0)
        puff = s.shaped(s.noise(rng, 0.08), s.envelope([(0, 0), (0.008, 1), (0.08, 0)]))
        s.add(out, puff, at, 0.9)
        s.add(out, s.buzz(rng, 0.07, lambda x: 310 - 200 * x, s.envelope([(0, 0), (0.01, 0.5), (0.07, 0)]), breath=0.3),
              at, 0.7)
    hehe = laugh(tmp, "snick.he", rng, 4, 9.0, 360, 0.15, "e", 1.1, 0.5)
    s.add(out, s.read(hehe), 1.25, 0.8)
    return write(tmp, "snicker", out, "highpass", "200", "equalizer", "2500", "1o", "8", "reverb", "10")


@recipe("Dorvik笑声.mp3")
def manic_laugh(rng, tmp):
    out = s.silence(0)
    at = 0.0
    for k, (n, rate, top) in enumerate(((6, 6.5, 210), (8, 7.5, 280), (10, 8.5, 360), (7, 7.0, 420))):
        one = laugh(tmp, f"manic{k}", rng, n, rate, top, 0.08, "a" if k % 2 == 0 else "e", 1.05, 0.2)
        s.add(out, s.read(one), at)
        at += n / rate + 0.18
    return write(tmp, "manic", out, "overdrive", "4", "reverb", "25")


@recipe("邪恶的笑.mp3")
def evil_laugh(rng, tmp):
    mwa = voiced(tmp, "evil.m", rng, 0.45, s.envelope([(0, 90), (0.45, 110)]), s.envelope([(0, 0), (0.1, 0.8), (0.45, 1.0)]),
                 "m", 0.9, breath=0.2)
    ha = laugh(tmp, "evil.ha", rng, 8, 4.0, 115, 0.15, "a", 0.9, 0.25)
    out = s.read(mwa)
    s.add(out, s.read(ha), 0.4)
    return write(tmp, "evil", out, "bass", "+6", "reverb", "80", "50", "100", "100", "20",
                 "echo", "0.8", "0.6", "300", "0.3")


# ---- crowds and applause -------------------------------------------------------

def claps(rng, people, sec, rate=(3.5, 5.5), start=0.4, stop=0.6):
    """people clapping for about sec seconds, each at their own pace and hand
    sound; they join within start seconds and stop within stop seconds of the
    end."""
    grains = []
    for k in range(8):
        g = s.burst(rng, 0.0008, rng.uniform(0.006, 0.012))
        grains.append(g)
    out = s.silence(sec + 0.3)
    for p in range(people):
        pace = rng.uniform(*rate)
        grain = rng.randrange(len(grains))
        level = rng.uniform(0.4, 1.0)
        now = rng.uniform(0, start)
        end = sec - rng.uniform(0, stop)
        while now < end:
            s.add(out, grains[grain], now, level * rng.uniform(0.8, 1.0))
            now += 1.0 / pace * rng.uniform(0.92, 1.08)
    return out


def clap_colour():
    return ["highpass", "500", "equalizer", "1500", "1.2o", "8", "equalizer", "3500", "1o", "4"]


@recipe("轻微掌声.mp3")
def light_applause(rng, tmp):
    return write(tmp, "light", claps(rng, 5, 3.2, rate=(3.0, 4.2), start=0.3, stop=0.9),
                 *clap_colour(), "reverb", "30")


@recipe("激烈掌声.mp3")
def big_applause(rng, tmp):
    out = claps(rng, 90, 8.0, rate=(4.5, 7.0), start=0.5, stop=1.8)
    swell = s.envelope([(0, 0.6), (1.0, 1.0), (6.5, 1.0), (8.2, 0.3)])
    return write(tmp, "big", s.shaped(out, swell), *clap_colour(), "reverb", "60", "50", "80")


def cheer_voice(rng, tmp, i):
    man = i % 2 == 0
    top = rng.uniform(200, 300) if man else rng.uniform(400, 560)
    length = rng.uniform(0.6, 1.2)
    return voiced(tmp, f"cheer{i}", rng, length,
                  s.envelope([(0, top * 0.8), (0.15, top), (length, top * 0.75)]),
                  s.envelope([(0, 0), (0.05, 1), (length * 0.6, 0.8), (length, 0)]),
                  rng.choice("oui"), 1.0 if man else 1.2, breath=0.35, jitter=0.01, vibrato=(5, 0.02))


@recipe("欢呼掌声.mp3")
def cheers(rng, tmp):
    hands = write(tmp, "cheer.hands", claps(rng, 45, 6.0, rate=(4.5, 6.5), start=0.3, stop=1.2), *clap_colour())
    voices = crowd(tmp, "cheer.voices", rng, 16, 1.5, lambda i: cheer_voice(rng, tmp, i), "reverb", "40")
    whistle = s.buzz(rng, 1.1, s.envelope([(0, 1800), (0.3, 2600), (0.8, 2500), (1.1, 2000)]),
                     s.envelope([(0, 0), (0.05, 0.3), (1.0, 0.3), (1.1, 0)]), breath=0.1, shape=0.3)
    whistle = write(tmp, "cheer.whistle", whistle, "lowpass", "3500")
    out = s.read(hands)
    s.add(out, s.read(voices), 0.0, 0.9)
    s.add(out, s.read(whistle), 0.6, 0.25)
    return write(tmp, "cheers", out, "reverb", "40", "50", "60")


def gasp_voice(rng, tmp, i):
    man = i % 2 == 0
    top = rng.uniform(170, 250) if man else rng.uniform(330, 480)
    # "wa": lips rounded, then open
    wu = voiced(tmp, f"gasp{i}.u", rng, 0.12, lambda x: top, s.envelope([(0, 0), (0.05, 0.6), (0.12, 0.8)]), "u",
                1.0 if man else 1.17, breath=0.4)
    a = voiced(tmp, f"gasp{i}.a", rng, 0.7, s.envelope([(0, top), (0.15, top * 1.15), (0.7, top * 0.8)]),
               s.envelope([(0, 0.8), (0.1, 1), (0.7, 0)]), "a", 1.0 if man else 1.17, breath=0.45)
    out = s.read(wu)
    s.add(out, s.read(a), 0.1)
    os.unlink(wu)
    os.unlink(a)
    return write(tmp, f"gasp{i}", out)


@recipe("惊呼声.mp3")
def gasp(rng, tmp):
    return crowd(tmp, "gasp", rng, 18, 0.08, lambda i: gasp_voice(rng, tmp, i), "reverb", "45")


# ---- fights ---------------------------------------------------------------------

def clang(rng):
    base = rng.uniform(1800, 2600)
    ratios = (1.0, 1.47, 2.09, 2.56, 3.35)
    partials = [(base * r, rng.uniform(0.4, 1.0) / (1 + j), rng.uniform(0.15, 0.45), 0.0005)
                for j, r in enumerate(ratios)]
    out = s.add(s.burst(rng, 0.0005, 0.004), s.sines(0.9, partials), 0.0)
    return out


@recipe("群斗剑击.mp3")
def swords(rng, tmp):
    out = s.silence(3.4)
    times = [0.0, 0.35, 0.55, 1.05, 1.3, 1.75, 2.1, 2.25, 2.7]
    for at in times:
        swish = s.shaped(s.noise(rng, 0.15), s.envelope([(0, 0), (0.12, 0.25), (0.15, 0)]))
        if at > 0.1:
            s.add(out, swish, at - 0.15, 1.0)
        s.add(out, clang(rng), at, rng.uniform(0.7, 1.0))
    return write(tmp, "swords", out, "highpass", "300", "reverb", "40", "50", "50")


def punch(rng):
    thud = s.buzz(rng, 0.15, lambda x: 90 - 300 * x, decay(0.03))
    return s.add(s.burst(rng, 0.0005, 0.006), thud, 0.0, 1.5)


@recipe("打架现场声音.mp3")
def scuffle(rng, tmp):
    out = s.silence(3.6)
    for at in (0.0, 0.4, 0.55, 1.2, 1.9, 2.05, 2.7):
        s.add(out, punch(rng), at, rng.uniform(0.7, 1.0))
    shuffle = s.shaped(s.noise(rng, 3.5), lambda x: 0.08 * (1 + math.sin(x * 9)))
    s.add(out, shuffle, 0, 1.0)
    hits = write(tmp, "scuffle.hits", out, "lowpass", "3000", "bass", "+6")
    shouts = []
    for i, (text, pitch, at) in enumerate((("嘿!", 30, 0.2), ("住手!", 45, 0.9), ("啊!", 20, 2.1), ("打他!", 60, 2.6))):
        path = wav(tmp, f"shout{i}")
        t.speak(path, text, "cmn+m3" if i % 2 else "cmn", 200, pitch, "overdrive", "6")
        shouts.append((path, at))
    mix = s.read(hits)
    for path, at in shouts:
        s.add(mix, s.read(path), at, 0.6)
    return write(tmp, "scuffle", mix, "reverb", "30")


@recipe("鞭打男人.mp3")
def whip(rng, tmp):
    out = s.silence(0)
    for at in (0.0, 1.3):
        swish = s.shaped(s.noise(rng, 0.2), s.envelope([(0, 0), (0.18, 0.3), (0.2, 0)]))
        s.add(out, swish, at)
        crack = s.burst(rng, 0.0002, 0.004)
        s.add(out, crack, at + 0.2, 2.0)
    whip_path = write(tmp, "whip.lash", out, "highpass", "800", "reverb", "25")
    cries = []
    for i, at in enumerate((0.3, 1.5)):
        f0 = s.envelope([(0, 210), (0.1, 240), (0.7, 150)])
        cries.append((voiced(tmp, f"whip.cry{i}", rng, 0.75, f0, s.envelope([(0, 0), (0.03, 1), (0.75, 0)]), "a", 1.0,
                             "overdrive", "5", jitter=0.01, breath=0.25, vibrato=(6, 0.02)), at))
    mix = s.read(whip_path)
    for path, at in cries:
        s.add(mix, s.read(path), at, 0.55)
    return write(tmp, "whip", mix)


# ---- things ---------------------------------------------------------------------

@recipe("敲钟声.mp3")
def bell(rng, tmp):
    hum = 98.0
    partials = [(hum * r, level, tau, 0.002) for r, level, tau in
                ((0.5, 0.5, 3.0), (1.0, 0.8, 2.2), (1.19, 0.6, 1.5), (1.5, 0.4, 1.2), (2.0, 0.7, 1.0),
                 (2.51, 0.3, 0.7), (3.0, 0.25, 0.5), (4.07, 0.15, 0.3))]
    strike = s.sines(4.0, partials)
    out = s.silence(0)
    for k in range(3):
        s.add(out, strike, k * 2.3, 1.0)
        s.add(out, s.burst(rng, 0.0005, 0.01), k * 2.3, 0.3)
    return write(tmp, "bell", out, "reverb", "60", "50", "90")


@recipe("敲锣声音.mp3")
def gong(rng, tmp):
    out = s.silence(7.0)
    base = 110.0
    for j in range(24):
        f = base * (1 + j * 0.37 + rng.uniform(-0.1, 0.1))
        swell = 0.15 + 0.05 * j  # higher partials bloom later
        tau = 3.5 / (1 + j * 0.08)
        level = 1.0 / (1 + 0.15 * j)
        w0 = 2 * math.pi * f / s.RATE
        phase = 0.0
        for i in range(len(out)):
            x = i / s.RATE
            phase += w0 * (1 + 0.015 * math.exp(-x / 0.5))  # the pitch sinks as it swells
            env = (1 - math.exp(-x / swell)) * math.exp(-x / tau)
            out[i] += level * env * math.sin(phase)
    s.add(out, s.buzz(rng, 0.3, lambda x: 60, decay(0.08)), 0, 2.0)  # the mallet
    return write(tmp, "gong", out, "reverb", "50", "50", "80")


@recipe("救护车.mp3")
def ambulance(rng, tmp):
    sec = 6.5
    highs, lows = 960.0, 770.0

    def f0(x):
        tone = highs if int(x / 0.55) % 2 == 0 else lows
        doppler = 1.0 + 0.045 * math.tanh((3.2 - x) / 0.8)  # it comes, then goes
        return tone * doppler
    amp = lambda x: 0.15 + 0.85 * math.exp(-((x - 3.2) / 1.6) ** 2)  # noqa: E731
    siren = s.buzz(rng, sec, f0, amp, shape=0.5)
    return write(tmp, "ambulance", siren, "lowpass", "3500", "equalizer", "1000", "1o", "6", "reverb", "40")


@recipe("直升飞机.mp3")
def helicopter(rng, tmp):
    sec = 7.5
    blade = 13.0
    near = lambda x: 0.12 + 0.88 * math.exp(-((x - 3.6) / 1.8) ** 2)  # noqa: E731
    doppler = lambda x: 1.0 + 0.06 * math.tanh((3.6 - x) / 1.0)  # noqa: E731

    def chop(x):
        u = (x * blade * doppler(x)) % 1.0
        return near(x) * (math.exp(-u / 0.12))
    thump = s.shaped(s.noise(rng, sec), chop)
    rotor = write(tmp, "heli.rotor", thump, "lowpass", "700", "bass", "+10")
    whine = s.buzz(rng, sec, lambda x: 1900 * doppler(x), lambda x: 0.05 * near(x), shape=0.4)
    out = s.read(rotor)
    s.add(out, whine, 0, 0.3)
    return write(tmp, "heli", out, "reverb", "30")


@recipe("砸玻璃声音.mp3")
def glass(rng, tmp):
    out = s.silence(2.6)
    s.add(out, s.burst(rng, 0.0005, 0.05), 0, 1.5)
    for k in range(70):
        at = 0.01 + 1.8 * rng.random() ** 2.2  # dense at first, then the last pieces
        f = rng.uniform(3000, 9000)
        shard = s.sines(0.5, [(f, 1.0, rng.uniform(0.03, 0.12), 0.0003),
                              (f * rng.uniform(1.3, 1.9), 0.6, rng.uniform(0.02, 0.08), 0.0003)])
        s.add(out, shard, at, rng.uniform(0.2, 0.6) * (1.0 - at / 2.5))
    return write(tmp, "glass", out, "highpass", "1500", "reverb", "35")


@recipe("心跳声.mp3")
def heartbeat(rng, tmp):
    out = s.silence(0)
    at = 0.0
    while at < 8.0:
        bpm = 62 + (140 - 62) * (at / 8.0) ** 1.3
        for lag, f, level in ((0.0, 55, 1.0), (0.28 * 70 / bpm + 0.05, 65, 0.7)):
            s.add(out, s.buzz(rng, 0.2, lambda x, f=f: f - 60 * x, decay(0.035), shape=0.4), at + lag, level)
        at += 60.0 / bpm
    return write(tmp, "heart", out, "lowpass", "180", "bass", "+6")


@recipe("搓碟.mp3")
def scratch(rng, tmp):
    # A record under the hand: a sung "ah" and a drum hit moved back and forth.
    sample = voiced(tmp, "scratch.src", rng, 1.0, lambda x: 220 * (1 + 0.2 * x), s.envelope([(0, 1), (1.0, 0.8)]), "a",
                    1.0, breath=0.2)
    source = s.read(sample)
    moves = [(0.0, 0.25, 0.0, 0.35), (0.25, 0.45, 0.35, 0.05), (0.45, 0.6, 0.05, 0.3), (0.6, 0.75, 0.3, 0.05),
             (0.75, 0.85, 0.05, 0.2), (0.85, 0.95, 0.2, 0.02), (1.1, 1.3, 0.0, 0.45), (1.3, 1.6, 0.45, 0.0)]
    out = s.silence(1.7)
    for t0, t1, p0, p1 in moves:
        n = s.samples(t1 - t0)
        for i in range(n):
            u = i / n
            u = 0.5 - 0.5 * math.cos(math.pi * u)  # the hand speeds up and slows down
            pos = (p0 + (p1 - p0) * u) * s.RATE
            j = int(pos)
            frac = pos - j
            if j + 1 < len(source):
                out[s.samples(t0) + i] += source[j] * (1 - frac) + source[j + 1] * frac
    return write(tmp, "scratch", out, "highpass", "120", "equalizer", "2000", "1o", "6")


# ---- music ----------------------------------------------------------------------

@recipe("非诚勿扰亮灯.mp3")
def light_on(rng, tmp):
    notes = []
    for k, key in enumerate((72, 76, 79, 84, 88)):        # a rising arpeggio on the glockenspiel
        notes.append((k * 0.06, 0.8, 1, key, 110))
    for key in (60, 64, 67, 72):                            # and a bright brass chord
        notes.append((0.3, 1.1, 0, key, 120))
    notes.append((0.3, 1.5, t.DRUMS, 49, 110))              # crash
    notes.append((0.3, 0.3, t.DRUMS, 36, 120))
    path = wav(tmp, "lighton")
    t.play_midi(path, notes, {0: t.SYNTH_BRASS, 1: t.GLOCKENSPIEL}, 2.2, "reverb", "40")
    return path


@recipe("新闻联播.mp3")
def news(rng, tmp):
    beat = 0.5
    melody = [(0, 1, 67), (1, 0.5, 72), (1.5, 0.5, 74), (2, 1.5, 76), (3.5, 0.5, 74), (4, 0.5, 72),
              (4.5, 0.5, 74), (5, 1, 79), (6, 2.5, 84)]
    chords = [(0, 2, (48, 55, 64)), (2, 3, (53, 57, 65)), (5, 1, (55, 59, 67)), (6, 2.5, (48, 55, 64, 72))]
    notes = [(a * beat, d * beat, 0, k, 115) for a, d, k in melody]
    notes += [(a * beat, d * beat, 1, k, 90) for a, d, ks in chords for k in ks]
    notes += [(a * beat, d * beat, 2, k - 12, 85) for a, d, ks in chords for k in ks[:1]]
    roll = [(5.5 * beat + i * 0.05, 0.05, 3, 43, 60 + i * 3) for i in range(10)]
    notes += roll + [(6 * beat, 1.2, 3, 36, 120), (6 * beat, 2.0, t.DRUMS, 49, 100)]
    path = wav(tmp, "news")
    t.play_midi(path, notes, {0: t.TRUMPET, 1: t.BRASS_SECTION, 2: t.STRINGS, 3: t.TIMPANI}, 5.6, "reverb", "50")
    return path


@recipe("鼓声.mp3")
def drum_roll(rng, tmp):
    notes = []
    at = 0.0
    while at < 2.2:
        notes.append((at, 0.05, t.DRUMS, 38, int(40 + 70 * at / 2.2) + rng.randint(-5, 5)))
        at += 0.045
    notes += [(2.25, 1.5, t.DRUMS, 49, 125), (2.25, 0.5, t.DRUMS, 36, 127), (2.25, 0.5, t.DRUMS, 38, 127)]
    path = wav(tmp, "drums")
    t.play_midi(path, notes, {}, 4.2, "reverb", "30")
    return path


@recipe("恐怖笛声.mp3")
def eerie_flute(rng, tmp):
    line = [(0.0, 1.2, 76), (1.2, 0.6, 77), (1.8, 1.4, 76), (3.2, 0.7, 75), (3.9, 0.5, 71), (4.4, 1.6, 72),
            (6.0, 1.0, 88)]
    notes = [(a, d, 0, k, 80) for a, d, k in line]
    path = wav(tmp, "flute")
    t.play_midi(path, notes, {0: t.SHAKUHACHI}, 7.2, "reverb", "90", "50", "100", "100", "30",
                "echo", "0.8", "0.7", "450", "0.3", "trim", "0", "8.2", "fade", "t", "0", "8.2", "1.5")
    return path


# ---- words ------------------------------------------------------------------------

def spoken(tmp, name, text, voice, speed, pitch, *effects):
    path = wav(tmp, name)
    t.speak(path, text, voice, speed, pitch, *effects)
    return path


@recipe("精神病热线.mp3")
def hotline(rng, tmp):
    text = "您好，这里是精神病热线。想开了请按一，想不开请按二，没病请挂机。"
    voice = spoken(tmp, "hotline.v", text, "cmn+f3", 220, 55, "bandpass", "1700", "3o", "overdrive", "3")
    beep = s.sines(0.25, [(1000, 0.5, 10.0, 0.002)])
    out = s.shaped(beep, lambda x: 1.0 if x < 0.22 else 0.0)
    s.add(out, s.read(voice), 0.35)
    return write(tmp, "hotline", out)


@recipe("做人要厚道点.mp3")
def be_decent(rng, tmp):
    return spoken(tmp, "decent", "做人要厚道点。", "cmn", 130, 40, "reverb", "20")


@recipe("英文正数.mp3")
def counting(rng, tmp):
    return spoken(tmp, "count", "one, two, three, four, five", "en", 140, 50, "reverb", "15")


@recipe("版权.mp3")
def copyright_line(rng, tmp):
    return spoken(tmp, "copyright", "舞台音效板，版权所有。", "cmn", 140, 45, "reverb", "25")


@recipe("小孩叫声.mp3")
def child_shout(rng, tmp):
    return spoken(tmp, "childshout", "妈妈！快来呀！", "cmn+f5", 190, 90, "pitch", "500", "overdrive", "4",
                  "reverb", "20")


@recipe("鄙视声音.mp3")
def scorn(rng, tmp):
    tsk = spoken(tmp, "scorn.qie", "切", "cmn", 60, 35, "tempo", "0.6")
    def boo(i):
        top = rng.uniform(100, 170) if i % 3 else rng.uniform(200, 280)
        length = rng.uniform(1.4, 2.0)
        return voiced(tmp, f"boo{i}", rng, length, s.envelope([(0, top), (length, top * 0.85)]),
                      s.envelope([(0, 0), (0.15, 1), (length - 0.3, 0.8), (length, 0)]), "u", 1.0 if i % 3 else 1.17,
                      breath=0.3, jitter=0.005, vibrato=(5, 0.01))
    boos = crowd(tmp, "scorn.boos", rng, 12, 0.4, boo, "reverb", "40")
    out = s.read(tsk)
    s.add(out, s.read(boos), len(out) / s.RATE - 0.1, 0.8)
    return write(tmp, "scorn", out)
