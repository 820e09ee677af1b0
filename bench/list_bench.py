"""The music list of thousands of entries: how long the program's window does
not answer after a Delete, beside the time LoadMusicList takes to fill the
list box with the same list at start, measured in the same run by
bench_delete_refill (see bench/delete_refill.cpp). Runs inside the Wine
environment, like sound_bench.py. Prints one line per list size:

  bench delete-refill ours=<median> load-at-start=<median> ratio=<ours/load> entries=2000 unit=s
  bench delete-refill-20000 ours=<median> load-at-start=<median> ratio=... entries=20000 unit=s

The program starts from a copy of its dist folder with the list as the
prefix user's music.ini, which is put back as it was afterwards.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from sound_bench import ProgramCell, windows_path

LOADS = 5
DELETES = 3


def app_data_folder():
    """The Unix path of the prefix user's roaming application-data folder."""
    out = subprocess.run(["wine", "cmd", "/c", "echo", "%APPDATA%"], capture_output=True,
                         check=True).stdout.decode("gbk").strip()
    return subprocess.run(["winepath", "-u", out], capture_output=True, text=True, check=True).stdout.strip()


def music_list(entries):
    """music.ini as the program writes it: the header, then one name=path line per entry."""
    lines = [f"entry{i:05d}=D:\\Music\\Album {i // 12:04d}\\entry{i:05d}.mp3\r\n" for i in range(entries)]
    return "[音乐]\r\n".encode("gbk") + "".join(lines).encode("ascii")


def helper(exe, *args):
    """bench_delete_refill's one line, as a dict of its fields."""
    out = subprocess.run(["wine", exe, *map(str, args)], check=True, capture_output=True, text=True,
                         timeout=3600).stdout.split()
    return dict(field.split("=") for field in out[1:])


class ProgramWithList(ProgramCell):
    """The program started with the list in its music.ini; the music.ini that
    was there is put back when it closes."""

    def __init__(self, dist, ini, content):
        self.ini = ini
        self.kept = ini + ".bench-kept"
        if os.path.exists(ini):
            os.replace(ini, self.kept)
        with open(ini, "wb") as f:
            f.write(content)
        try:
            # The first cell keeps its own sound.
            super().__init__(dist, os.path.join(dist, self.CELL_FILE))
        except BaseException:
            self._put_back()
            raise

    def _put_back(self):
        if os.path.exists(self.kept):
            os.replace(self.kept, self.ini)
        elif os.path.exists(self.ini):
            os.unlink(self.ini)

    def close(self):
        try:
            super().close()
        finally:
            self._put_back()


def figure(exe, dist, ini, entries):
    content = music_list(entries)
    with tempfile.TemporaryDirectory() as scratch:
        file = os.path.join(scratch, "music.ini")
        with open(file, "wb") as f:
            f.write(content)
        load = helper(exe, "load", windows_path(file), LOADS)
    program = ProgramWithList(dist, ini, content)
    try:
        deleted = helper(exe, "delete", DELETES)
    finally:
        program.close()
    ours, at_start = float(deleted["median"]), float(load["median"])
    name = "delete-refill" if entries == 2000 else f"delete-refill-{entries}"
    print(f"bench: {name}: the longest Delete held the window {float(deleted['max']):.3f} s, "
          f"items {deleted['items']}", file=sys.stderr)
    print(f"bench {name} ours={ours:.3f} load-at-start={at_start:.3f} ratio={ours / at_start:.2f} "
          f"entries={entries} unit=s", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="folder of the bench_*.exe programs")
    parser.add_argument("--dist", required=True, help="the program's dist folder")
    parser.add_argument("--entries", type=int, nargs="+", default=[2000, 20000])
    args = parser.parse_args()
    exe = os.path.join(args.bin, "bench_delete_refill.exe")
    ini = os.path.join(app_data_folder(), "music.ini")
    for entries in args.entries:
        figure(exe, args.dist, ini, entries)


if __name__ == "__main__":
    main()
