"""Start-up beside a peer: the time from starting the program to its window
on the screen, and the memory its process holds once the window shows, each
beside `wine notepad` started the same way, with and without the skin (a
copy of the program beside a skinning library that skins nothing). Runs inside
the Wine environment, like sound_bench.py. Prints one line per figure:

  bench <figure> ours=<median> notepad=<median> unit=<unit>

and one line for the floor under the start: the time to the window of
bench_bare_controls, which creates as many plain controls as the program
does before its window shows, and nothing else. Under Wine each control costs
a few requests to Wine's server, and what a request costs depends on the
machine (far more when its other cores sleep), so that line shows how much of
a run's start no program with these controls avoids:

  bench start-to-window-floor bare-controls=<median> notepad=<median> unit=s
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

STARTS = 9  # of each program, taken in turns so that a busy spell hits all alike
SETTLE = 1.0  # seconds after the window shows before its memory is read


def visible_windows():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"],
                         capture_output=True, text=True).stdout.split()
    return set(out)


def window_pid(window):
    out = subprocess.run(["xdotool", "getwindowpid", window], capture_output=True, text=True).stdout.strip()
    return int(out) if out else None


def resident_megabytes(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def wait_until_gone(window, bound=10.0):
    deadline = time.monotonic() + bound
    while window in visible_windows() and time.monotonic() < deadline:
        time.sleep(0.02)


def one_start(command, cwd):
    """Seconds until a new window shows, and the resident megabytes of the
    process that owns it a moment later. (`wine notepad` may run notepad in a
    process other than the one started, so the window names its process.)"""
    before = visible_windows()
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    owner = None
    window = None
    try:
        deadline = started + 60
        while True:
            new = visible_windows() - before
            if new:
                break
            if time.monotonic() > deadline:
                raise RuntimeError(f"{command[-1]}: no window")
            time.sleep(0.005)
        shown = time.monotonic() - started
        window = new.pop()
        owner = window_pid(window)
        time.sleep(SETTLE)
        return shown, resident_megabytes(owner or process.pid)
    finally:
        for pid in {owner, process.pid} - {None}:
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        process.wait()
        # The next program's first window may be given the X id of this one
        # (the server hands a closed connection's ids out again): while this
        # window is still listed, that new window would go unnoticed.
        if window:
            wait_until_gone(window)


def measure(commands, cwd):
    """The median seconds and megabytes of each command, started in turns."""
    runs = [[] for _ in commands]
    for _ in range(STARTS):
        for command, results in zip(commands, runs):
            results.append(one_start(command, cwd))
    return [(statistics.median(r[0] for r in results), statistics.median(r[1] for r in results))
            for results in runs]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--plain-library", required=True)
    parser.add_argument("--bare-controls", required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="soundboard-start-")
    try:
        skinned = shutil.copytree(args.dist, os.path.join(work, "skinned"))
        plain = shutil.copytree(args.dist, os.path.join(work, "plain"))
        shutil.copyfile(args.plain_library, os.path.join(plain, "SkinH_EL.dll"))
        # The first start writes the library; measure the starts after it.
        one_start(["wine", os.path.join(skinned, "soundboard.exe")], "/")

        notepad, ours, unskinned, bare = measure([["wine", "notepad"], ["wine", os.path.join(skinned, "soundboard.exe")],
                                                  ["wine", os.path.join(plain, "soundboard.exe")],
                                                  ["wine", args.bare_controls]], "/")
        print(f"bench start-to-window ours={ours[0]:.3f} notepad={notepad[0]:.3f} unit=s")
        print(f"bench start-to-window-without-skin ours={unskinned[0]:.3f} notepad={notepad[0]:.3f} unit=s")
        print(f"bench start-to-window-floor bare-controls={bare[0]:.3f} notepad={notepad[0]:.3f} unit=s")
        print(f"bench memory-after-start ours={ours[1]:.1f} notepad={notepad[1]:.1f} unit=MB")
        print(f"bench memory-after-start-without-skin ours={unskinned[1]:.1f} notepad={notepad[1]:.1f} unit=MB")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
