#!/usr/bin/env python3
"""Writes one PNG with the spectrograms of all the board's sounds, four to a
row, each under its file name: the whole set at a glance, to see a missing
attack, a silent tail, rumble or a clipped top before listening.

    python3 tools/make_contact_sheet.py [OUT]   (default: build/sounds-contact-sheet.png)

Needs sox (the spectrograms), ImageMagick's montage (the sheet) and a font
with Chinese characters (fonts-wqy-microhei): sox's own titles draw them as
boxes, so the names are set by montage.
"""
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "..", "assets", "sounds")
OUT = os.path.normpath(os.path.join(HERE, "..", "build", "sounds-contact-sheet.png"))


def chinese_font():
    """The file of the font fontconfig picks for WenQuanYi Micro Hei, or else
    for any Chinese text."""
    return subprocess.run(["fc-match", "-f", "%{file}", "WenQuanYi Micro Hei:lang=zh"],
                          check=True, capture_output=True, text=True).stdout


def spectrogram(sound, png):
    subprocess.run(["sox", sound, "-n", "spectrogram", "-x", "600", "-y", "200", "-c", "", "-o", png],
                   check=True, capture_output=True)


def main(out):
    sounds = sorted(glob.glob(os.path.join(SOUNDS, "*.mp3")))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        tiles = []
        for i, sound in enumerate(sounds):
            png = os.path.join(tmp, f"{i:02d}.png")
            spectrogram(sound, png)
            # montage reads % in a label as an escape.
            tiles += ["-label", os.path.basename(sound).replace("%", "%%"), png]
        subprocess.run(["montage", "-font", chinese_font(), "-pointsize", "18", *tiles,
                        "-tile", "4x", "-geometry", "+6+6", "-background", "white", out], check=True)
    print(f"{out}: {len(sounds)} spectrograms")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else OUT)
