"""A sound cell of the built program through its own window: how long a
click blocks the window, beside a window whose button calls PlaySoundA, and
what the program holds (handles, threads, memory) before and after 10,000
clicks in a row and, when asked, before and after a long playback. Runs
inside the Wine environment, like sound_bench.py. Prints one line per figure:

  bench cell-click-block-p99 ours=<p99> playsound=<p99> ours-median=<median> playsound-median=<median> unit=ms
  bench scaling-10000-clicks handles=<before>-><after> threads=... private-mb=... working-set-mb=... unit=count
  bench scaling-soak-<N>-minutes handles=... threads=... private-mb=... working-set-mb=...
        cpu-ms-per-s=<first minute>-><last minute> unit=count

A click is BM_CLICK sent to the cell's button by bench_cell_clicks, which
returns once the program's click handler has run. The program starts from a
copy of its dist folder in which the first cell's file is a long sound, so
that every click cuts off a sound that still plays.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

import sound_bench
from sound_bench import ClickWindow, ProgramCell, process_cpu_seconds

BLOCK_CALLS = 1000
BLOCK_INTERVAL_MS = 40  # the sound of one click still plays at the next
SCALING_CLICKS = 10000
# What the first sounds load once (DLLs, devices) and the size the heaps reach
# with sounds cut off at this rate is not growth: a plain loop of Play calls
# climbs for its first thousand sounds, then holds within a few hundred KB.
WARMUP_CLICKS = 1000
SETTLE_SECONDS = 3.0


def make_files(folder):
    """A ten-second sound as MP3 (the program's) and as its decoded WAV
    (PlaySoundA's), and sound_bench's five-minute MP3; made once."""
    long = sound_bench.make_files(folder)[2]
    mp3, wav = (os.path.join(folder, name) for name in ("ten_seconds.mp3", "ten_seconds.wav"))
    if not os.path.exists(mp3):
        with tempfile.TemporaryDirectory() as scratch:
            source = os.path.join(scratch, "source.wav")
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", source, "synth", "10",
                            "sine", "220-880", "sine", "330-1320", "pinknoise", "gain", "-12"], check=True)
            subprocess.run(["lame", "--quiet", "-b", "320", source, mp3], check=True)
    if not os.path.exists(wav):
        subprocess.run(["mpg123", "-q", "-w", wav, mp3], check=True)
    return {"ten_seconds.mp3": mp3, "ten_seconds.wav": wav, "five_minutes.mp3": long}


class Clicker:
    """bench_cell_clicks: each call's one line, as a dict of its fields."""

    def __init__(self, exe):
        self.exe = exe

    def __call__(self, *args):
        run = subprocess.run(["wine", self.exe, *map(str, args)], capture_output=True, text=True, timeout=3600)
        if run.returncode != 0:
            raise RuntimeError(f"bench_cell_clicks {' '.join(map(str, args))} exited {run.returncode}: "
                               f"{run.stderr.strip() or 'it said nothing'}")
        return {key: float(value) for key, value in (field.split("=") for field in run.stdout.split()[1:])}


def block_figure(clicks, click_window_exe, dist, files):
    program = ProgramCell(dist, files["ten_seconds.mp3"])
    try:
        ours = clicks("block", "board", BLOCK_CALLS, BLOCK_INTERVAL_MS)
    finally:
        program.close()
    peer = ClickWindow(click_window_exe, files["ten_seconds.wav"], playsound=True)
    try:
        theirs = clicks("block", "peer", BLOCK_CALLS, BLOCK_INTERVAL_MS)
    finally:
        peer.close()
    print(f"bench: cell-click-block-p99: the longest click blocked ours {ours['max']:.1f} ms, "
          f"playsound {theirs['max']:.1f} ms", file=sys.stderr)
    print(f"bench cell-click-block-p99 ours={ours['p99']:.3f} playsound={theirs['p99']:.3f} "
          f"ours-median={ours['median']:.3f} playsound-median={theirs['median']:.3f} unit=ms", flush=True)


def usage(clicks):
    time.sleep(SETTLE_SECONDS)
    return clicks("usage", "board")


def scaling_line(figure, before, after, extra=""):
    megabytes = lambda value: f"{value / 2**20:.1f}"
    print(f"bench {figure} handles={before['handles']:.0f}->{after['handles']:.0f} "
          f"threads={before['threads']:.0f}->{after['threads']:.0f} "
          f"private-mb={megabytes(before['private-bytes'])}->{megabytes(after['private-bytes'])} "
          f"working-set-mb={megabytes(before['working-set'])}->{megabytes(after['working-set'])}{extra} unit=count",
          flush=True)


def clicks_figure(clicks, dist, files):
    """Before: after the warm-up clicks; after: 10,000 more in a row, with
    what the program holds halfway told too. Each click cuts off the sound of
    the one before."""
    program = ProgramCell(dist, files["ten_seconds.mp3"])
    try:
        clicks("burst", "board", WARMUP_CLICKS)
        before = usage(clicks)
        first_half = clicks("burst", "board", SCALING_CLICKS // 2)
        halfway = usage(clicks)
        second_half = clicks("burst", "board", SCALING_CLICKS - SCALING_CLICKS // 2)
        after = usage(clicks)
    finally:
        program.close()
    seconds = first_half["seconds"] + second_half["seconds"]
    print(f"bench: scaling-{SCALING_CLICKS}-clicks: {seconds:.0f} s of clicks; halfway "
          f"handles={halfway['handles']:.0f} threads={halfway['threads']:.0f} "
          f"private-mb={halfway['private-bytes'] / 2**20:.1f}", file=sys.stderr)
    scaling_line(f"scaling-{SCALING_CLICKS}-clicks", before, after)


def cpu_rate(pid, seconds):
    """Milliseconds of CPU per second of the process over seconds."""
    start, used = time.monotonic(), process_cpu_seconds(pid)
    time.sleep(seconds)
    return (process_cpu_seconds(pid) - used) * 1000 / (time.monotonic() - start)


def soak_figure(clicks, dist, files, minutes):
    """The five-minute file played on a cell for minutes without a break: the
    cell is clicked again whenever the file has played to its end. Usage is
    read once the first sound plays and at the end; CPU over the first and
    the last minute (or a quarter of a shorter soak). A sound that stops
    early shows as a last minute without CPU."""
    file_seconds = 300
    window = min(60.0, minutes * 60 / 4)
    program = ProgramCell(dist, files["five_minutes.mp3"])
    try:
        end = time.monotonic() + minutes * 60
        clicks("burst", "board", 1)
        next_click = time.monotonic() + file_seconds
        before = usage(clicks)
        first_cpu = cpu_rate(program.process.pid, window)
        last_window = None  # (time, CPU seconds) where the last window began
        while (now := time.monotonic()) < end:
            if last_window is None and now >= end - window:
                last_window = (now, process_cpu_seconds(program.process.pid))
            if now >= next_click:
                clicks("burst", "board", 1)
                next_click += file_seconds
                continue
            time.sleep(max(0.0, min(next_click, end if last_window else end - window) - now))
        since, used = last_window
        last_cpu = (process_cpu_seconds(program.process.pid) - used) * 1000 / (time.monotonic() - since)
        after = clicks("usage", "board")
    finally:
        program.close()
    scaling_line(f"scaling-soak-{minutes:g}-minutes", before, after,
                 f" cpu-ms-per-s={first_cpu:.1f}->{last_cpu:.1f}")


FIGURES = ("cell-click-block-p99", "scaling-10000-clicks", "scaling-soak")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="folder of the bench_*.exe programs")
    parser.add_argument("--files", required=True, help="folder for the generated sound files")
    parser.add_argument("--dist", required=True, help="the program's dist folder")
    parser.add_argument("--soak-minutes", type=float, default=0,
                        help="length of the long playback (none when 0; 30 for the usual figure)")
    parser.add_argument("--only", choices=FIGURES, help="measure this figure alone")
    args = parser.parse_args()
    exe = lambda name: os.path.join(args.bin, f"bench_{name}.exe")
    clicks = Clicker(exe("cell_clicks"))
    files = make_files(args.files)
    if args.only in (None, "cell-click-block-p99"):
        block_figure(clicks, exe("click_window"), args.dist, files)
    if args.only in (None, "scaling-10000-clicks"):
        clicks_figure(clicks, args.dist, files)
    if args.only in (None, "scaling-soak") and args.soak_minutes > 0:
        soak_figure(clicks, args.dist, files, args.soak_minutes)


if __name__ == "__main__":
    main()
