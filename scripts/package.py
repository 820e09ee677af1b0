#!/usr/bin/env python3
"""Packs the release a Windows user downloads: one zip, named after the
product and its version, holding one folder with the program and the sound
files that lie beside it in dist/, and NOTICE.txt: where the sounds come from
and the sound fonts' copyright and permission notice, which their licence
asks to go with them (from assets/sounds/NOTICE.txt, in UTF-8 with a byte
order mark and CR LF line ends, so that Notepad on any Windows shows its
Chinese and English right). Nothing else goes in: what the program writes
beside itself when it runs (its skinning library) it writes again on the
user's machine.

    scripts/package.py DIST_DIR OUT_DIR      prints the zip's path

The version is the project version of CMakeLists.txt. Names are stored as
UTF-8 with the zip's UTF-8 flag set, which current unzip tools honour.
"""
import os
import re
import sys
import zipfile

PRODUCT = "舞台音效板"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NOTICE = "NOTICE.txt"
NOTICE_SOURCE = os.path.join(ROOT, "assets", "sounds", NOTICE)


def version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(\S+\s+VERSION\s+([\d.]+)", f.read()).group(1)


def notice_for_windows(source):
    """The notice's text as Notepad reads it on every Windows: UTF-8 with a
    byte order mark (older Notepads may take a file without one for the
    system's code page, GBK on a Chinese Windows), every line ended by CR LF
    (Notepad before Windows 10 1809 breaks lines nowhere else)."""
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    return "\ufeff".encode("utf-8") + "".join(line + "\r\n" for line in lines).encode("utf-8")


def package(dist, out_dir):
    folder = f"{PRODUCT}-{version()}"
    names = sorted(n for n in os.listdir(dist) if n == "soundboard.exe" or n.endswith(".mp3"))
    if "soundboard.exe" not in names:
        sys.exit(f"package: no soundboard.exe in {dist}")
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, folder + ".zip")
    with zipfile.ZipFile(path + ".tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as zf:
        for name in names:
            source = os.path.join(dist, name)
            # MP3s do not shrink: stored as they are.
            method = zipfile.ZIP_STORED if name.endswith(".mp3") else zipfile.ZIP_DEFLATED
            zf.write(source, f"{folder}/{name}", compress_type=method)
        info = zipfile.ZipInfo.from_file(NOTICE_SOURCE, f"{folder}/{NOTICE}")
        zf.writestr(info, notice_for_windows(NOTICE_SOURCE), compress_type=zipfile.ZIP_DEFLATED)
    os.replace(path + ".tmp", path)
    return path


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: package.py DIST_DIR OUT_DIR")
    print(package(sys.argv[1], sys.argv[2]))
