#!/usr/bin/env python3
"""Makes assets/skins/skinNN.she: the 33 skins that the program carries for
its skinning library, one family of looks in light and dark and in several
hues. Each file has exactly the length the program's skin table gives it;
the rest is filled by a padding chunk that the library skips.

The format (src/skinlib/skin_format.h): a 16-byte header ".SHE", version,
flags, content length and an FNV-1a checksum of the content; then chunks
NAME, PALT (the named colours), BKGD (the background tile), GLOS (the caption
gloss) and PADD. Run it by hand; the results are committed. Deterministic.
"""
import colorsys
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "skins")

# The byte length of every skin, by number.
LENGTHS = [
    15574, 9533, 19786, 19497, 17699, 41098, 12564, 18930, 13192, 24409, 30738,
    8321, 26370, 15733, 12105, 23603, 20863, 16746, 11676, 17997, 12882, 37461,
    30958, 25715, 34523, 28961, 29447, 15562, 20738, 18765, 31134, 44110, 20275,
]

# Roles in the order of SkinRole.
ROLES = [
    "caption_active", "caption_inactive", "caption_text", "caption_text_inactive",
    "frame", "window_face", "button_face", "button_hot", "button_pressed",
    "button_border", "button_text", "disabled_text", "focus", "text", "list_edge",
    "scroll_track", "scroll_thumb", "caption_button", "caption_button_hot",
    "caption_glyph",
]

# (name, hue in degrees, dark, saturation). Skin 10, the start-up skin, is a
# warm light sand with a crimson-to-amber caption, beside the banner's reds and
# golds; the blue list text and the red, blue and black labels read well on it.
LOOKS = [
    ("Porcelain Blue", 210, False, 0.45), ("Graphite", 220, True, 0.10),
    ("Spring Leaf", 110, False, 0.40), ("Deep Ocean", 200, True, 0.45),
    ("Lavender", 265, False, 0.35), ("Midnight Violet", 270, True, 0.40),
    ("Mint", 155, False, 0.35), ("Forest Night", 130, True, 0.35),
    ("Rose Quartz", 340, False, 0.40), ("Stage Amber", 20, False, 0.65),
    ("Ember", 15, True, 0.55), ("Silver", 210, False, 0.06),
    ("Teal Lagoon", 180, False, 0.45), ("Slate Teal", 185, True, 0.30),
    ("Honey", 42, False, 0.55), ("Coffee", 28, True, 0.35),
    ("Sky", 195, False, 0.55), ("Navy", 225, True, 0.55),
    ("Olive Grove", 75, False, 0.35), ("Moss", 85, True, 0.30),
    ("Cherry", 355, False, 0.55), ("Wine Cellar", 345, True, 0.45),
    ("Aqua Glass", 170, False, 0.30), ("Steel", 205, True, 0.15),
    ("Sunflower", 50, False, 0.70), ("Bronze", 35, True, 0.45),
    ("Orchid", 300, False, 0.35), ("Plum", 295, True, 0.35),
    ("Coral", 8, False, 0.55), ("Ink", 240, True, 0.30),
    ("Jade", 145, False, 0.45), ("Charcoal Red", 0, True, 0.25),
    ("Ice", 190, False, 0.20),
]


def rgb(h, s, l):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, max(0, min(1, l)), max(0, min(1, s)))
    return (round(r * 255), round(g * 255), round(b * 255))


def palette(hue, dark, sat):
    if hue == 20 and not dark:  # Stage Amber: caption from the banner's crimson to its amber
        caption_hue, caption_l = 8, 0.36
    else:
        caption_hue, caption_l = hue, (0.30 if dark else 0.42)
    if dark:
        face_l, button_l, text = 0.17, 0.26, rgb(hue, 0.15, 0.90)
    else:
        face_l, button_l, text = 0.91, 0.84, rgb(hue, 0.30, 0.10)
    fs = sat * (0.35 if dark else 0.55)
    return {
        "caption_active": rgb(caption_hue, sat + 0.15, caption_l),
        "caption_inactive": rgb(hue, sat * 0.35, 0.55 if not dark else 0.28),
        "caption_text": (255, 255, 255),
        "caption_text_inactive": rgb(hue, 0.10, 0.85 if not dark else 0.60),
        "frame": rgb(caption_hue, sat, caption_l - 0.08),
        "window_face": rgb(hue, fs, face_l),
        "button_face": rgb(hue, fs + 0.05, button_l),
        "button_hot": rgb(hue, fs + 0.20, button_l + (0.07 if dark else 0.06)),
        "button_pressed": rgb(hue, fs + 0.15, button_l - 0.14),
        "button_border": rgb(caption_hue, sat * 0.8, caption_l - 0.05),
        "button_text": text,
        "disabled_text": rgb(hue, 0.08, 0.50 if not dark else 0.48),
        "focus": rgb((caption_hue + 30) % 360, 0.80, 0.45 if not dark else 0.65),
        "text": text,
        "list_edge": rgb(caption_hue, sat * 0.8, caption_l),
        "scroll_track": rgb(hue, fs, face_l - 0.06 if not dark else face_l + 0.05),
        "scroll_thumb": rgb(caption_hue, sat, caption_l + 0.12),
        "caption_button": rgb(caption_hue, sat + 0.10, caption_l + 0.10),
        "caption_button_hot": rgb(caption_hue, sat + 0.20, caption_l + 0.22),
        "caption_glyph": (255, 255, 255),
    }


def clamp(v):
    return max(0, min(255, v))


def background_tile(face, side, rng):
    """A faint woven texture around the face colour: at most 5 levels off."""
    pixels = bytearray()
    for y in range(side):
        for x in range(side):
            weave = 2 if (x // 4 + y // 4) % 2 else -2
            grain = rng.randint(-2, 2)
            pixels += bytes(clamp(c + weave + grain) for c in face)
    return struct.pack("<HH", side, side) + pixels


def caption_gloss(colour, height):
    """A vertical sheen: lighter at the top, the caption colour below the middle."""
    pixels = bytearray()
    for y in range(height):
        lift = max(0, (height // 2 - y)) * 48 // height
        pixels += bytes(clamp(c + lift) for c in colour)
    return struct.pack("<HH", 1, height) + pixels


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body


def skin(number, length):
    name, hue, dark, sat = LOOKS[number - 1]
    colours = palette(hue, dark, sat)
    rng = random.Random(number)
    pal = b"".join(bytes((i,) + colours[role]) for i, role in enumerate(ROLES))
    fixed = chunk(b"NAME", name.encode("ascii")) + chunk(b"PALT", pal) + \
        chunk(b"GLOS", caption_gloss(colours["caption_active"], 32))
    # The largest tile (a multiple of 8, at most 64) that leaves room for the
    # padding chunk's header.
    side = 64
    while 16 + len(fixed) + 8 + 4 + side * side * 3 + 8 > length:
        side -= 8
    content = fixed + chunk(b"BKGD", background_tile(colours["window_face"], side, rng))
    pad = length - 16 - len(content) - 8
    assert pad >= 0, number
    content += chunk(b"PADD", bytes(pad))
    checksum = 2166136261
    for byte in content:
        checksum = ((checksum ^ byte) * 16777619) & 0xFFFFFFFF
    flags = 1 if dark else 0
    image = b".SHE" + struct.pack("<HHII", 1, flags, len(content), checksum) + content
    assert len(image) == length
    return image


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, length in enumerate(LENGTHS, start=1):
        with open(os.path.join(OUT, f"skin{number:02d}.she"), "wb") as f:
            f.write(skin(number, length))
    return 0


if __name__ == "__main__":
    sys.exit(main())
