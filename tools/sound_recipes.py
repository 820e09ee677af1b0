"""How each of the 46 sounds of the board is made. Every recipe takes its own
random.Random (seeded from the file name, so a recipe changes only its own
file) and a scratch folder, and returns the path of a mono WAV. make_sounds.py
then trims, fades, levels and encodes it.
"""
import array
import math
import os

import sound_lines as lines
import sound_synth as s
import sound_tools as t
from sound_voices import crowd, formants, laugh, voiced

RECIPES = {}


RECORDED, SYNTHESISED, SPOKEN = "recorded", "synthesised", "spoken"


def recipe(file_name, *kinds, keep_tail=False):
    """Registers a recipe for file_name, made of kinds of material (recorded,
    synthesised, spoken; the main one first). keep_tail: the silence at its
    end is part of the sound and stays."""
    def register(make):
        RECIPES[file_name] = (make, keep_tail, " + ".join(kinds))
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


def take(tmp, name, program, key=60, seconds=2.0, velocity=110, *effects, font=t.GS_FONT):
    """One recorded effect of the sound fonts (see sound_tools.take); returns
    the path."""
    path = wav(tmp, name)
    t.take(path, program, key, seconds, velocity, *effects, font=font)
    return path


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


@recipe("手枪声音.mp3", RECORDED, SYNTHESISED)
def pistol(rng, tmp):
    shot_take = take(tmp, "pistol.take", t.GUNSHOT, 62, 1.2, font=t.GM_FONT)
    crack = write(tmp, "pistol.crack", shot(rng, 0.004, 0.03, 140), "highpass", "1500", "overdrive", "6")
    out = s.read(shot_take)
    s.add(out, s.read(crack), 0.0, 0.35)
    return write(tmp, "pistol", s.add(out, s.silence(0.8), len(out) / s.RATE),
                 "reverb", "50", "40", "35", "100", "10", "-4")


@recipe("开枪.mp3", RECORDED, SYNTHESISED)
def rifle(rng, tmp):
    shot_take = take(tmp, "rifle.take", t.GUNSHOT, 55, 1.5, font=t.GM_FONT)
    crack = write(tmp, "rifle.crack", shot(rng, 0.006, 0.05, 90), "highpass", "1200", "overdrive", "8")
    out = s.read(shot_take)
    s.add(out, s.read(crack), 0.0, 0.3)
    return write(tmp, "rifle", s.add(out, s.silence(2.5), len(out) / s.RATE),
                 "reverb", "60", "50", "80", "100", "20", "-2", "echo", "0.9", "0.8", "420", "0.45", "900", "0.25",
                 "1500", "0.12")


@recipe("机枪扫射.mp3", RECORDED, SYNTHESISED)
def machine_gun(rng, tmp):
    burst_take = take(tmp, "mg.take", t.MACHINE_GUN, 60, 2.0)
    out = s.read(burst_take)
    shots = s.silence(2.1)
    for k in range(24):
        s.add(shots, shot(rng, 0.004, 0.025, 120), k * 0.085 + rng.uniform(0, 0.004), rng.uniform(0.7, 1.0))
    shots = write(tmp, "mg.shots", shots, "highpass", "300", "lowpass", "7000", "overdrive", "8")
    s.add(out, s.read(shots), 0.0, 0.45)
    out = s.shaped(out, s.envelope([(0, 1.0), (1.9, 1.0), (2.1, 0.0)]))
    return write(tmp, "mg", out, "reverb", "40", "50", "40", "100", "10", "-3")


def metal_click(rng, partials, tau, level=1.0):
    """A click of metal on metal: a hard tick and a few short inharmonic rings
    (frequency Hz, level) that die within tau seconds."""
    out = s.burst(rng, 0.0002, 0.0015)
    rings = [(f * rng.uniform(0.97, 1.03), lv, tau * rng.uniform(0.6, 1.0), 0.0002) for f, lv in partials]
    s.add(out, s.sines(tau * 6, rings), 0.0, level)
    return out


def slide_knock(rng, modes, tau):
    """The weight of the slide striking the frame: a dull knock of low
    resonances of the gun's steel body (frequency Hz, level) that die within
    tau seconds, over a short thud of noise."""
    thud = s.burst(rng, 0.0005, 0.006)
    rings = [(f * rng.uniform(0.97, 1.03), lv, tau * rng.uniform(0.7, 1.0), 0.0004) for f, lv in modes]
    return s.add(s.sines(tau * 6, rings), thud, 0.0, 0.3)


@recipe("给枪上膛.mp3", SYNTHESISED)
def gun_cock(rng, tmp):
    # A heavy slide: caught, pulled back over the frame against its spring
    # to its stop (a knock), let go, and slammed forward home, where the
    # whole gun rings low with the blow and a bright lock clicks in.
    pull = [(2300, 0.6), (3700, 0.5), (5200, 0.35), (7900, 0.2)]
    home = [(1500, 0.7), (2600, 0.5), (4100, 0.4), (6300, 0.2)]
    body = [(210, 1.0), (340, 0.8), (520, 0.6), (780, 0.4)]

    def grind(name, sec, centre):
        rasp = s.shaped(s.noise(rng, sec), lambda x: math.sin(math.pi * x / sec) * (0.6 + 0.4 * math.sin(x * 700)))
        return s.read(write(tmp, name, rasp, "bandpass", centre, "1.2o", "equalizer", "450", "1o", "8"))
    out = s.silence(0.8)
    s.add(out, metal_click(rng, pull, 0.012), 0.0, 0.6)          # the slide is caught
    s.add(out, grind("cock.back", 0.17, 1800), 0.012, 0.35)      # and dragged back over the frame
    s.add(out, slide_knock(rng, body, 0.015), 0.185, 0.5)        # against its stop
    s.add(out, metal_click(rng, pull, 0.02), 0.185, 0.5)
    s.add(out, grind("cock.forward", 0.06, 1500), 0.30, 0.3)     # let go: it runs forward
    s.add(out, slide_knock(rng, body, 0.03), 0.36, 0.9)          # and slams home
    s.add(out, metal_click(rng, home, 0.035), 0.362, 0.9)        # locked
    return write(tmp, "cock", out, "highpass", "120", "reverb", "20", "50", "15", "100", "0", "-8")


# ---- voices without words -----------------------------------------------------

# The scream's pitch (s, Hz): the figures test holds the file to it.
SCREAM_PITCH = [(0, 820), (0.12, 1180), (0.5, 1250), (1.1, 1150), (1.5, 1080), (1.75, 760)]


@recipe("尖叫声.mp3", SYNTHESISED)
def scream(rng, tmp):
    # Two strained folds a little apart in pitch (a rough, unsteady voice),
    # and the hiss of the air forced through them.
    f0 = s.envelope(SCREAM_PITCH)
    amp = s.envelope([(0, 0), (0.05, 1), (1.3, 0.85), (1.75, 0)])
    folds = [voiced(tmp, f"scream{k}", rng, 1.8, lambda x, d=detune: f0(x) * d, amp, "a", 1.35,
                    vibrato=(rng.uniform(5.0, 7.0), 0.012), jitter=0.02, breath=0.25, shape=1.5, rough=0.05)
             for k, detune in enumerate((1.0, 1.018))]
    hiss = write(tmp, "scream.hiss", s.shaped(s.noise(rng, 1.8), amp), "bandpass", "3200", "1o")
    out = wav(tmp, "scream")
    t.sox_mix(out, folds + [hiss], "overdrive", "4", "reverb", "20", levels=[1.0, 0.7, 0.35])
    return out


@recipe("女人呻吟声.mp3", SYNTHESISED)
def groan(rng, tmp):
    f0 = s.envelope([(0, 235), (0.5, 250), (1.3, 185), (1.8, 160)])
    amp = s.envelope([(0, 0), (0.12, 0.8), (0.6, 1.0), (1.5, 0.5), (1.85, 0)])
    hum = voiced(tmp, "groan.m", rng, 1.9, f0, amp, "m", 1.17, vibrato=(4.5, 0.01), jitter=0.004, breath=0.35)
    vowel = voiced(tmp, "groan.o", rng, 1.9, f0, amp, "o", 1.17, vibrato=(4.5, 0.01), jitter=0.004, breath=0.35)
    out = wav(tmp, "groan")
    t.sox_mix(out, [hum, vowel], "reverb", "15", levels=[1.0, 0.7])
    return out


def smack(rng, tmp, name):
    """Lips pressed and pulled apart: a short wet suction, then a dull pop,
    with no ring after it. Returns the samples."""
    suction = write(tmp, name + ".suck", s.burst(rng, 0.01, 0.008, 0.05), "bandpass", "2200", "1.2o")
    pop = write(tmp, name + ".pop", s.burst(rng, 0.0005, 0.006, 0.04), "bandpass", "900", "1.5o",
                "equalizer", "1800", "1o", "4")
    out = s.add(s.silence(0), s.read(suction), 0.0, 0.5)
    return s.add(out, s.read(pop), 0.035, 1.0)


@recipe("亲嘴声(敷衍).mp3", SYNTHESISED)
def kiss_quick(rng, tmp):
    out = s.add(s.silence(0.3), smack(rng, tmp, "kiss1"), 0.0)
    return write(tmp, "kiss1", out, "highpass", "250", "reverb", "15", "50", "10")


@recipe("亲嘴声(女).mp3", SYNTHESISED)
def kiss_long(rng, tmp):
    f0 = s.envelope([(0, 240), (0.7, 300), (1.0, 320)])
    hum = voiced(tmp, "kiss.mm", rng, 0.8, f0, s.envelope([(0, 0.2), (0.7, 1.0), (0.8, 0)]), "m", 1.17,
                 vibrato=(5, 0.02), breath=0.3)
    ah = voiced(tmp, "kiss.ah", rng, 0.9, s.envelope([(0, 330), (0.9, 250)]),
                s.envelope([(0, 0.6), (0.15, 0.5), (0.9, 0)]), "a", 1.17, breath=0.7)
    out = s.read(hum)
    s.add(out, smack(rng, tmp, "kiss2.smack"), 0.75, 1.6)
    s.add(out, s.read(ah), 0.84, 0.6)
    return write(tmp, "kiss2", out, "reverb", "25")


@recipe("男人咳嗽声.mp3", SYNTHESISED)
def cough(rng, tmp):
    out = s.silence(0.1)
    for k, at in enumerate((0.0, 0.38, 0.72)):
        burst = s.burst(rng, 0.006, 0.09 - 0.015 * k)
        s.add(out, burst, at, 1.0 - 0.15 * k)
        s.add(out, s.buzz(rng, 0.12, lambda x: 115 - 60 * x, decay(0.05), shape=1.4), at + 0.004, 0.6)
    return write(tmp, "cough", out, *formants("e"), "reverb", "15")


@recipe("乌鸦飞过.mp3", SYNTHESISED, keep_tail=True)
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


@recipe("打呼噜.mp3", SYNTHESISED)
def snore(rng, tmp):
    out = s.silence(0)
    for k in range(2):
        at = k * 2.4
        rattle = s.buzz(rng, 1.2, lambda x: 38 + 6 * math.sin(x * 3), s.envelope([(0, 0.2), (0.5, 1), (1.1, 0.6), (1.2, 0)]),
                        jitter=0.03, breath=0.5, shape=2.0, rough=0.08)
        s.add(out, rattle, at)
        exhale = s.shaped(s.noise(rng, 0.9), s.envelope([(0, 0), (0.2, 0.35), (0.9, 0)]))
        s.add(out, exhale, at + 1.3)
    return write(tmp, "snore", out, "lowpass", "1200", "equalizer", "450", "1o", "10", "reverb", "15")


@recipe("打饱嗝声.mp3", SYNTHESISED)
def burp(rng, tmp):
    f0 = s.envelope([(0, 95), (0.2, 80), (0.7, 62)])
    amp = s.envelope([(0, 0), (0.02, 1), (0.5, 0.8), (0.75, 0)])
    return voiced(tmp, "burp", rng, 0.8, f0, amp, "o", 1.0, "overdrive", "12", "reverb", "20",
                  jitter=0.03, breath=0.3, shape=2.2, rough=0.08)


@recipe("哈欠声.mp3", SYNTHESISED)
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


@recipe("鬼叫声(男).mp3", SYNTHESISED)
def ghost_man(rng, tmp):
    return wail(rng, tmp, "ghostm", [(0, 110), (1.0, 170), (2.0, 220), (3.0, 120), (3.8, 95)], "u", 1.0)


@recipe("鬼叫声(女).mp3", SYNTHESISED)
def ghost_woman(rng, tmp):
    return wail(rng, tmp, "ghostf", [(0, 520), (0.7, 820), (1.6, 640), (2.4, 900), (3.4, 420)], "i", 1.2)


@recipe("狗叫.mp3", RECORDED)
def dog(rng, tmp):
    # One recorded bark, played at a few pitches, in the rhythm of a dog that
    # means it.
    out = s.silence(0)
    for k, (at, key) in enumerate(((0.0, 60), (0.28, 61), (0.9, 59), (1.15, 60), (1.42, 62))):
        s.add(out, s.read(take(tmp, f"bark{k}", t.DOG, key, 0.5)), at, rng.uniform(0.8, 1.0))
    return write(tmp, "dog", out, "reverb", "20")


@recipe("婴儿笑声.mp3", SYNTHESISED)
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


@recipe("小孩哭声.mp3", SYNTHESISED)
def child_cry(rng, tmp):
    out = s.silence(0)
    at = 0.0
    for k, length in enumerate((1.3, 0.6, 1.5)):
        f0 = s.envelope([(0, 420), (0.15, 520), (length * 0.7, 480), (length, 380)])
        amp = s.envelope([(0, 0), (0.08, 1), (length - 0.2, 0.8), (length, 0)])
        sob = voiced(tmp, f"cry{k}", rng, length, f0, amp, "a" if k != 1 else "e", 1.35,
                     vibrato=(6, 0.03), jitter=0.02, breath=0.25, shape=1.4, rough=0.05)
        s.add(out, s.read(sob), at)
        at += length + 0.08
        gasp = s.shaped(s.noise(rng, 0.18), s.envelope([(0, 0), (0.05, 0.3), (0.18, 0)]))
        s.add(out, gasp, at, 0.7)
        at += 0.22
    return write(tmp, "cry", out, "reverb", "15")


# ---- laughs -------------------------------------------------------------------

@recipe("群众笑声.mp3", RECORDED, SYNTHESISED)
def crowd_laugh(rng, tmp):
    # Recorded laughs, each at its own pitch and moment, over a bed of
    # synthesised ones: no two people laugh alike.
    def one(i):
        man = i % 3 != 0
        return laugh(tmp, f"cl{i}", rng, rng.randint(6, 12), rng.uniform(4.2, 6.0),
                     rng.uniform(130, 190) if man else rng.uniform(250, 340), rng.uniform(0.1, 0.3),
                     rng.choice("aaeo"), 1.0 if man else 1.17, 0.3)
    bed = s.read(crowd(tmp, "crowdlaugh.bed", rng, 12, 0.9, one))
    out = s.silence(0)
    for i, key in enumerate((54, 56, 57, 58, 59, 60, 61, 62, 64, 66)):
        s.add(out, s.read(take(tmp, f"crowdlaugh.take{i}", t.LAUGHS, key, 1.6)), rng.uniform(0.0, 1.6),
              rng.uniform(0.5, 1.0))
    s.add(out, bed, 0.1, 0.6)
    return write(tmp, "crowdlaugh", out, "reverb", "50", "50", "60")


@recipe("贱笑.mp3", SYNTHESISED)
def snicker(rng, tmp):
    # Laughter held in: short puffs of breath through the nose over a hum,
    # then a suppressed "he he".
    out = s.silence(0)
    for k in range(9):
        at = k * 0.13 + (0.25 if k > 4 else 0)
        puff = write(tmp, f"snick.puff{k}", s.burst(rng, 0.006, 0.025, 0.09), "bandpass", "1100", "1.2o",
                     "equalizer", "2600", "0.8o", "5")
        s.add(out, s.read(puff), at, 0.6)
        hum = voiced(tmp, f"snick.hum{k}", rng, 0.08, lambda x: 300 - 250 * x,
                     s.envelope([(0, 0), (0.01, 0.7), (0.08, 0)]), "m", 1.1, breath=0.3, rough=0.04)
        s.add(out, s.read(hum), at, 0.8)
    hehe = laugh(tmp, "snick.he", rng, 4, 9.0, 360, 0.15, "e", 1.1, 0.5)
    s.add(out, s.read(hehe), 1.6, 0.8)
    return write(tmp, "snicker", out, "highpass", "200", "reverb", "10")


@recipe("Dorvik笑声.mp3", SYNTHESISED)
def manic_laugh(rng, tmp):
    out = s.silence(0)
    at = 0.0
    for k, (n, rate, top) in enumerate(((6, 6.5, 210), (8, 7.5, 280), (10, 8.5, 360), (7, 7.0, 420))):
        one = laugh(tmp, f"manic{k}", rng, n, rate, top, 0.08, "a" if k % 2 == 0 else "e", 1.05, 0.2)
        s.add(out, s.read(one), at)
        at += n / rate + 0.18
    return write(tmp, "manic", out, "overdrive", "4", "reverb", "25")


@recipe("邪恶的笑.mp3", SYNTHESISED)
def evil_laugh(rng, tmp):
    mwa = voiced(tmp, "evil.m", rng, 0.45, s.envelope([(0, 90), (0.45, 110)]), s.envelope([(0, 0), (0.1, 0.8), (0.45, 1.0)]),
                 "m", 0.9, breath=0.2)
    ha = laugh(tmp, "evil.ha", rng, 8, 4.0, 115, 0.15, "a", 0.9, 0.25)
    out = s.read(mwa)
    s.add(out, s.read(ha), 0.4)
    return write(tmp, "evil", out, "bass", "+6", "reverb", "80", "50", "100", "100", "20",
                 "echo", "0.8", "0.6", "300", "0.3")


# ---- crowds and applause -------------------------------------------------------

def clapper(rng, tmp, name, sec, pace, start, stop, *effects):
    """One person clapping for about sec seconds at pace claps a second: a
    hard slap of noise through the hollow of that person's hands (a
    resonance of their own between 900 Hz and 2.2 kHz) over the palms' body;
    then effects (where the person sits)."""
    hollow = rng.uniform(900, 2200)
    slap = s.silence(sec + 0.3)
    now = rng.uniform(0, start)
    end = sec - rng.uniform(0, stop)
    while now < end:
        s.add(slap, s.burst(rng, 0.0006, rng.uniform(0.004, 0.009), 0.06), now, rng.uniform(0.7, 1.0))
        now += 1.0 / pace * rng.uniform(0.93, 1.07)
    return write(tmp, name, slap, "highpass", "250", "equalizer", int(hollow), "0.7o", "14",
                 "equalizer", int(rng.uniform(350, 600)), "1o", "6", *effects)


def few_hands(rng, tmp, name, people, sec, rate, start, stop):
    """people clapping together (see clapper), each at a level of their own."""
    out = s.silence(0)
    for p in range(people):
        one = clapper(rng, tmp, f"{name}.{p}", sec, rng.uniform(*rate), start, stop)
        s.add(out, s.read(one), 0.0, rng.uniform(0.5, 1.0))
    return out


def hall_of_hands(rng, tmp, name, people, sec, rate, join, leave, front=3):
    """A hall clapping: people clappers (see clapper), each at a pace of
    their own within rate and at a distance of their own: front of them in
    the row next to the listener, the others from two metres to the back of
    the hall. A near clapper is loud and bright, a far one soft and dull.
    They join within join seconds and leave within the last leave seconds,
    so the applause swells as they join and thins out as they stop. Single
    claps of the nearest stand out of the wash of the far ones, as they do
    in a real hall."""
    out = s.silence(0)
    for p in range(people):
        distance = rng.uniform(0.6, 1.2) if p < front else rng.uniform(2.0, 15.0)  # metres
        dull = int(12000 / (1 + distance / 4))        # the air and the rows between take the top
        one = clapper(rng, tmp, f"{name}.{p}", sec, rng.uniform(*rate), join, leave, "lowpass", dull)
        s.add(out, s.read(one), 0.0, rng.uniform(0.7, 1.0) / distance)
        os.unlink(one)
    return out


@recipe("轻微掌声.mp3", SYNTHESISED)
def light_applause(rng, tmp):
    return write(tmp, "light", few_hands(rng, tmp, "light", 5, 3.2, (3.0, 4.2), 0.3, 0.9), "reverb", "30")


@recipe("激烈掌声.mp3", SYNTHESISED)
def big_applause(rng, tmp):
    # A full hall clapping hard, swelling and dying away.
    hall = hall_of_hands(rng, tmp, "big", 36, 8.2, (4.0, 6.5), 1.0, 3.0)
    swell = s.envelope([(0, 0.5), (1.2, 1.0), (5.5, 1.0), (7.0, 0.8), (8.2, 0.0)])
    return write(tmp, "big", s.shaped(hall, swell), "reverb", "40", "50", "70", "100", "10", "-4")


def cheer_voice(rng, tmp, i):
    man = i % 2 == 0
    top = rng.uniform(200, 300) if man else rng.uniform(400, 560)
    length = rng.uniform(0.6, 1.2)
    return voiced(tmp, f"cheer{i}", rng, length,
                  s.envelope([(0, top * 0.8), (0.15, top), (length, top * 0.75)]),
                  s.envelope([(0, 0), (0.05, 1), (length * 0.6, 0.8), (length, 0)]),
                  rng.choice("oui"), 1.0 if man else 1.2, breath=0.35, jitter=0.01, vibrato=(5, 0.02))


def whistle(rng, sec):
    """A whistle through the fingers: a near-sine gliding up and held."""
    low = rng.uniform(1700, 2000)
    high = low * rng.uniform(1.3, 1.45)
    return s.buzz(rng, sec, s.envelope([(0, low), (0.3, high), (sec - 0.3, high * 0.97), (sec, low * 1.1)]),
                  s.envelope([(0, 0), (0.05, 0.3), (sec - 0.1, 0.3), (sec, 0)]), breath=0.1, shape=0.3)


@recipe("欢呼掌声.mp3", SYNTHESISED)
def cheers(rng, tmp):
    # An audience clapping; a burst of cheering at once and voices that go
    # on cheering to the end; a whistle. The hall takes the top off the
    # voices, so that the claps come through them.
    hands = hall_of_hands(rng, tmp, "cheer.hands", 24, 6.0, (4.5, 6.5), 0.6, 1.5)
    hands = s.read(write(tmp, "cheer.hands", hands))
    hands = s.shaped(hands, s.envelope([(0, 0.6), (0.8, 1.0), (4.8, 1.0), (6.3, 0.0)]))
    burst = crowd(tmp, "cheer.burst", rng, 14, 0.8, lambda i: cheer_voice(rng, tmp, i), "reverb", "40",
                  "sinc", "-1200")
    going_on = crowd(tmp, "cheer.on", rng, 18, 4.2, lambda i: cheer_voice(rng, tmp, 100 + i), "reverb", "40",
                     "sinc", "-1200")
    out = hands
    s.add(out, s.read(burst), 0.0, 0.4)
    s.add(out, s.read(going_on), 0.7, 0.35)
    s.add(out, s.read(write(tmp, "cheer.whistle", whistle(rng, 0.8), "lowpass", "3500")), 0.6, 0.15)
    return write(tmp, "cheers", out, "reverb", "40", "50", "70", "100", "10", "-4")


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


@recipe("惊呼声.mp3", SYNTHESISED)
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


@recipe("群斗剑击.mp3", SYNTHESISED)
def swords(rng, tmp):
    out = s.silence(3.4)
    times = [0.0, 0.35, 0.55, 1.05, 1.3, 1.75, 2.1, 2.25, 2.7]
    for at in times:
        swish = s.shaped(s.noise(rng, 0.15), s.envelope([(0, 0), (0.12, 0.25), (0.15, 0)]))
        if at > 0.1:
            s.add(out, swish, at - 0.15, 1.0)
        s.add(out, clang(rng), at, rng.uniform(0.7, 1.0))
    return write(tmp, "swords", out, "highpass", "300", "reverb", "40", "50", "50")


@recipe("打架现场声音.mp3", RECORDED, SPOKEN, SYNTHESISED)
def scuffle(rng, tmp):
    # Blows, shuffling feet and the shouts of the fight. The shouts stand
    # well above the blows (each several dB louder than the loudest blow
    # around it), with a little more bite, so that their words come through.
    out = s.silence(3.6)
    for k, at in enumerate((0.0, 0.4, 0.55, 1.2, 1.9, 2.05, 2.7)):
        blow = take(tmp, f"scuffle.punch{k}", t.PUNCH, rng.choice((55, 57, 58, 60, 62)), 0.4)
        s.add(out, s.read(blow), at, 0.45 * rng.uniform(0.7, 1.0))
    shuffle = write(tmp, "scuffle.feet", s.shaped(s.noise(rng, 3.5), lambda x: 0.08 * (1 + math.sin(x * 9))),
                    "bandpass", "900", "2o")
    s.add(out, s.read(shuffle), 0.0, 0.12)
    for i, ((text, voice), pitch, at, level) in enumerate(zip(lines.SHOUTS, (30, 45, 20, 60), (0.2, 0.9, 2.1, 2.6),
                                                              (1.0, 0.8, 1.0, 0.6))):
        shout = spoken(tmp, f"shout{i}", text, voice, 190, pitch, "overdrive", "3", "equalizer", "2500", "1o", "4")
        s.add(out, s.read(shout), at, level)
    return write(tmp, "scuffle", out, "reverb", "25")


@recipe("鞭打男人.mp3", SYNTHESISED)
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

@recipe("敲钟声.mp3", RECORDED, SYNTHESISED)
def bell(rng, tmp):
    # A recorded church bell, struck three times, over the hum and the
    # slightly mistuned pairs of a large bell's partials, which beat. The
    # recording rings its bell again every 0.95 s: only its first strike is
    # taken, and the partials ring on from it, each strike's to its end.
    hum = 98.0
    partials = []
    for r, level, tau in ((0.5, 0.5, 3.0), (1.0, 0.7, 2.2), (1.19, 0.5, 1.5), (1.5, 0.35, 1.2), (2.0, 0.5, 1.0),
                          (2.51, 0.3, 0.7), (3.0, 0.25, 0.5), (4.07, 0.2, 0.35), (5.4, 0.15, 0.25), (6.8, 0.1, 0.2)):
        partials += [(hum * r, level, tau, 0.002), (hum * r * 1.004, level * 0.6, tau, 0.002)]
    body = s.shaped(s.sines(6.0, partials), s.envelope([(0, 1.0), (4.0, 1.0), (6.0, 0.0)]))
    strike = s.read(take(tmp, "bell.take", t.CHURCH_BELL, 55, 2.2, font=t.GM_FONT))
    strike = s.shaped(strike[:s.samples(0.9)], s.envelope([(0, 1.0), (0.55, 1.0), (0.9, 0.0)]))
    out = s.silence(0)
    for k in range(3):
        s.add(out, strike, k * 2.3, 1.0)
        s.add(out, body, k * 2.3, 0.25)
    return write(tmp, "bell", out, "reverb", "50", "50", "80")


@recipe("敲锣声音.mp3", SYNTHESISED)
def gong(rng, tmp):
    # A struck gong: a mallet's thud and a splash of metal at once, then the
    # plate's dense inharmonic partials up to about 5 kHz, the higher ones
    # blooming later, the lower ones sinking a little in pitch.
    sec = 6.5
    out = s.silence(sec)
    partials = [110.0 * (1 + j * 0.37 + rng.uniform(-0.1, 0.1)) for j in range(18)]
    partials += [rng.uniform(800, 5200) for _ in range(50)]
    for f in partials:
        bloom = 0.05 + 0.35 * (f / 5200) + rng.uniform(0, 0.2)
        tau = 3.5 / (1 + f / 900)
        level = 1.0 / (1 + f / 600) * rng.uniform(0.5, 1.0)
        w0 = 2 * math.pi * f / s.RATE
        phase = rng.uniform(0, 2 * math.pi)
        for i in range(min(len(out), s.samples(tau * 7 + bloom))):
            x = i / s.RATE
            phase += w0 * (1 + 0.012 * math.exp(-x / 0.6))
            out[i] += level * (1 - math.exp(-x / bloom)) * math.exp(-x / tau) * math.sin(phase)
    plate = write(tmp, "gong.plate", out)
    splash = write(tmp, "gong.splash", s.burst(rng, 0.001, 0.06), "lowpass", "4000", "highpass", "400")
    thud = s.buzz(rng, 0.3, lambda x: 70, decay(0.06), shape=0.5)
    hit = s.read(plate)
    s.add(hit, s.read(splash), 0.0, 0.25)
    s.add(hit, thud, 0.0, 0.6)
    return write(tmp, "gong", hit, "reverb", "50", "50", "80")


@recipe("救护车.mp3", SYNTHESISED)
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


@recipe("直升飞机.mp3", RECORDED)
def helicopter(rng, tmp):
    # A recorded helicopter passing overhead: far and muffled, near and full,
    # far again, its pitch dropping as it goes past.
    sec = 7.5
    coming = s.read(take(tmp, "heli.coming", t.HELICOPTER, 61, sec, font=t.GM_FONT))
    going = s.read(take(tmp, "heli.going", t.HELICOPTER, 59, sec, font=t.GM_FONT))
    n = min(len(coming), len(going), s.samples(sec))
    past = lambda x: 0.5 + 0.5 * math.tanh((x - 3.6) / 0.35)  # noqa: E731
    passing = array.array("d", (coming[i] * (1 - past(i / s.RATE)) + going[i] * past(i / s.RATE)
                               for i in range(n)))
    full = write(tmp, "heli.full", passing)
    muffled = write(tmp, "heli.muffled", passing, "lowpass", "900")
    near = lambda x: math.exp(-((x - 3.6) / 1.7) ** 2)  # noqa: E731
    f, m = s.read(full), s.read(muffled)
    out = array.array("d", ((f[i] * near(i / s.RATE) + m[i] * (1 - near(i / s.RATE))) *
                           (0.25 + 0.75 * near(i / s.RATE)) for i in range(min(len(f), len(m)))))
    return write(tmp, "heli", out, "reverb", "20")


def shards(rng, tmp, name, count, spread, low, high):
    """count pieces of glass hitting the floor within spread seconds (most of
    them at once): each a tick of noise ringing briefly in a band of its own
    between low and high Hz."""
    out = s.silence(spread + 0.3)
    for k in range(count):
        at = spread * rng.random() ** 2.5
        s.add(out, s.burst(rng, 0.0002, rng.uniform(0.002, 0.012), 0.08), at, rng.uniform(0.3, 1.0) * (1 - at / (spread + 0.5)))
    return write(tmp, name, out, "bandpass", int((low + high) / 2), f"{math.log2(high / low):.2f}o")


@recipe("砸玻璃声音.mp3", SYNTHESISED)
def glass(rng, tmp):
    # The blow, the pane bursting (a crackle of many pieces in three bands),
    # a few pieces ringing and the last ones tinkling down.
    out = s.read(write(tmp, "glass.blow", s.burst(rng, 0.0005, 0.03), "lowpass", "5000"))
    for band, (count, low, high) in enumerate(((160, 2000, 5000), (220, 4000, 9000), (180, 7000, 14000))):
        s.add(out, s.read(shards(rng, tmp, f"glass.crackle{band}", count, 1.6, low, high)), 0.003, 0.9)
    for k in range(12):
        at = 0.05 + 1.9 * rng.random() ** 1.5
        f = rng.uniform(3500, 8500)
        ring = s.sines(0.3, [(f, 1.0, rng.uniform(0.02, 0.05), 0.0003), (f * rng.uniform(1.4, 2.1), 0.5, 0.02, 0.0003)])
        s.add(out, ring, at, rng.uniform(0.1, 0.3))
    return write(tmp, "glass", out, "highpass", "600", "reverb", "30")


@recipe("心跳声.mp3", RECORDED, SYNTHESISED)
def heartbeat(rng, tmp):
    # A recorded beat, its body brought up where a small speaker plays it
    # (100 to 400 Hz) and a soft click of the valves in each beat, faster and
    # faster: from 62 to 140 a minute.
    beat = s.read(take(tmp, "heart.take", t.HEART_BEAT, 60, 0.6))
    valve = write(tmp, "heart.valve", s.burst(rng, 0.0005, 0.004, 0.03), "bandpass", "1500", "1.5o")
    s.add(beat, s.read(valve), 0.0, 0.35)
    s.add(beat, s.read(valve), 0.28, 0.2)
    beat = s.read(write(tmp, "heart.beat", beat, "highpass", "90", "equalizer", "350", "1o", "12"))
    out = s.silence(0)
    at = 0.0
    while at < 8.0:
        bpm = 62 + (140 - 62) * (at / 8.0) ** 1.3
        s.add(out, beat, at, 1.0)
        at += 60.0 / bpm
    return write(tmp, "heart", out)


@recipe("搓碟.mp3", SYNTHESISED)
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

@recipe("非诚勿扰亮灯.mp3", RECORDED)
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


@recipe("新闻联播.mp3", RECORDED)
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


@recipe("鼓声.mp3", RECORDED)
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


@recipe("恐怖笛声.mp3", RECORDED)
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


@recipe("精神病热线.mp3", SPOKEN, SYNTHESISED)
def hotline(rng, tmp):
    text, voice = lines.HOTLINE
    greeting = spoken(tmp, "hotline.v", text, voice, 175, 55, "highpass", "250", "lowpass", "4500")
    beep = s.sines(0.25, [(1000, 0.5, 10.0, 0.002)])
    out = s.shaped(beep, lambda x: 1.0 if x < 0.22 else 0.0)
    s.add(out, s.read(greeting), 0.35)
    return write(tmp, "hotline", out)


@recipe("做人要厚道点.mp3", SPOKEN)
def be_decent(rng, tmp):
    text, voice = lines.BE_DECENT
    return spoken(tmp, "decent", text, voice, 130, 40, "reverb", "10")


@recipe("英文正数.mp3", SPOKEN)
def counting(rng, tmp):
    text, voice = lines.COUNTING
    return spoken(tmp, "count", text, voice, 140, 50, "reverb", "10")


@recipe("版权.mp3", SPOKEN)
def copyright_line(rng, tmp):
    text, voice = lines.COPYRIGHT
    return spoken(tmp, "copyright", text, voice, 140, 45, "reverb", "15")


@recipe("小孩叫声.mp3", SPOKEN)
def child_shout(rng, tmp):
    # The speech synthesiser reads a line calmly, its pitch nearly level: the
    # child's line is said part by part at the pitches of a shout (see
    # sound_lines), a woman's voice at its highest raised to a child's, with
    # the strain of a shout: a little overdrive, more bite at 3 kHz.
    _, voice = lines.CHILD_SHOUT
    path = wav(tmp, "childshout")
    t.speak(path, lines.intoned(lines.CHILD_SHOUT_PARTS), voice, 170, 95, "pitch", "300",
            "overdrive", "4", "equalizer", "3000", "1o", "4", "reverb", "15", ssml=True)
    return path


@recipe("鄙视声音.mp3", SPOKEN, SYNTHESISED)
def scorn(rng, tmp):
    text, voice = lines.SCORN
    tsk = spoken(tmp, "scorn.qie", text, voice, 90, 35)
    def boo(i):
        top = rng.uniform(100, 170) if i % 3 else rng.uniform(200, 280)
        length = rng.uniform(1.4, 2.0)
        return voiced(tmp, f"boo{i}", rng, length, s.envelope([(0, top), (length, top * 0.85)]),
                      s.envelope([(0, 0), (0.15, 1), (length - 0.3, 0.8), (length, 0)]), "u", 1.0 if i % 3 else 1.17,
                      breath=0.3, jitter=0.005, vibrato=(5, 0.01))
    boos = crowd(tmp, "scorn.boos", rng, 12, 0.4, boo, "reverb", "40")
    out = s.read(tsk)
    s.add(out, s.read(boos), len(out) / s.RATE + 0.05, 0.8)
    return write(tmp, "scorn", out)
