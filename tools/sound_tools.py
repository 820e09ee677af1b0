"""The outside programs the sounds are made with, each behind one function:
sox (filters, reverb, pitch, mixing), espeak-ng (speech), fluidsynth with the
FluidR3 sound fonts (instruments, drums and recorded sound effects).

Every function writes a mono 16-bit WAV at 44.1 kHz unless it says otherwise.
"""
import os
import struct
import subprocess

from sound_synth import RATE

SOUND_FONTS = "/usr/share/sounds/sf2"
GM_FONT = os.path.join(SOUND_FONTS, "FluidR3_GM.sf2")  # fluid-soundfont-gm
GS_FONT = os.path.join(SOUND_FONTS, "FluidR3_GS.sf2")  # fluid-soundfont-gs: the effects' variations


def run(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def sox(src, dst, *effects):
    """src through sox's effects into dst, its peak brought to -3 dBFS. The
    effects start 18 dB down, so boosts never clip on the way. -R: sox's own
    random numbers (dither) are the same at every run."""
    run("sox", "-R", "-V1", src, "-r", RATE, "-c", 1, "-b", 16, dst, "gain", -18, *effects, "gain", "-n", -3)


def sox_mix(dst, sources, *effects, levels=None):
    """Sums the sources (all of one rate), each at its level (a factor, 1 by
    default), then effects."""
    levels = levels or [1.0] * len(sources)
    args = ["sox", "-R", "-V1", "-m"]
    for src, level in zip(sources, levels):
        args += ["-v", 0.25 * level, src]
    run(*args, "-r", RATE, "-c", 1, "-b", 16, dst, *effects, "gain", "-n", -3)


# espeak-ng's voice that speaks Chinese characters with Mandarin phonemes.
# (Its plain "cmn" voice reads them as pinyin with English tone numbers.)
MANDARIN = "cmn-latn-pinyin"
ENGLISH = "en"


def speak(dst, text, voice=MANDARIN, speed=150, pitch=50, *effects, ssml=False):
    """espeak-ng says text (UTF-8) in voice; resampled to 44.1 kHz, the
    silence before and after the words cut off, then effects. ssml: text is
    SSML markup (its prosody sets the pitch of each part)."""
    raw = dst + ".speech.wav"
    run("espeak-ng", *(["-m"] if ssml else []), "-v", voice, "-s", speed, "-p", pitch, "-a", 150, "-w", raw, text)
    sox(raw, dst, "rate", "-v", RATE, "silence", 1, 0.005, "0.3%", "reverse", "silence", 1, 0.005, "0.3%", "reverse",
        *effects)
    os.unlink(raw)


# General MIDI programs used here (0-based, as the program change carries
# them); a (bank, program) pair names a variation of the sound fonts.
FLUTE, SHAKUHACHI, TUBULAR_BELLS, GLOCKENSPIEL = 73, 77, 14, 9
TRUMPET, TROMBONE, BRASS_SECTION, STRINGS, TIMPANI = 56, 57, 61, 48, 47
SYNTH_BRASS, ORCHESTRA_HIT = 62, 55
HELICOPTER, GUNSHOT = 125, 127                       # recordings of the GM font
CHURCH_BELL = (8, 14)                                   # GM font
DOG, LAUGHS, MACHINE_GUN = (1, 123), (1, 126), (1, 127)  # GS font
PUNCH, SCRATCH, HEART_BEAT = (3, 126), (4, 124), (4, 126)
DRUMS = 9  # the General MIDI percussion channel (0-based)


def _var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def write_midi(path, notes, programs, end):
    """A one-track MIDI file at 960 ticks a second. notes: (start s, length s,
    channel, key, velocity); programs: {channel: program}; end: the length in
    seconds, so the last notes ring out before the player stops."""
    tick = lambda s: int(round(s * 960))  # noqa: E731 (480 ticks a beat, 120 beats a minute)
    events = []
    for ch, prog in sorted(programs.items()):
        bank, prog = prog if isinstance(prog, tuple) else (0, prog)
        events.append((0, bytes([0xB0 | ch, 0, bank])))  # bank select comes before the program
        events.append((0, bytes([0xC0 | ch, prog])))
    for start, length, ch, key, vel in notes:
        events.append((tick(start), bytes([0x90 | ch, key, vel])))
        events.append((tick(start + length), bytes([0x80 | ch, key, 0])))
    events.append((tick(end), bytes([0xB0, 7, 100])))
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 not in (0xB0, 0xC0), e[1][0] & 0xF0 == 0x90))
    track = bytearray()
    now = 0
    for when, data in events:
        track += _var_len(when - now) + data
        now = when
    track += b"\x00\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def play_midi(dst, notes, programs, end, *effects, font=GM_FONT):
    """Renders the notes with fluidsynth and a FluidR3 sound font (its own
    reverb and chorus off: sox adds the room), then effects."""
    mid, raw = dst + ".mid", dst + ".synth.wav"
    write_midi(mid, notes, programs, end)
    run("fluidsynth", "-ni", "-q", "-R", 0, "-C", 0, "-g", 0.6, "-r", RATE, "-T", "wav", "-F", raw,
        font, mid)
    sox(raw, dst, "remix", "1,2", *effects)
    os.unlink(mid)
    os.unlink(raw)


def take(dst, program, key=60, seconds=2.0, velocity=110, *effects, font=GS_FONT):
    """One note of a recorded effect of the sound fonts (a program or a
    (bank, program) pair), played at key: 60 is the recording as it is, each
    key up or down a semitone higher or lower and faster or slower."""
    play_midi(dst, [(0.0, seconds, 0, key, velocity)], {0: program}, seconds + 0.5, *effects, font=font)
