"""Time to sound, Play blocking and CPU per second of sound: the program's
playback beside its peers, measured in the same run on the same files and the
same sound server. Runs inside the Wine environment (scripts/winenv.sh run
BUILD python3 bench/sound_bench.py ...), which gives DISPLAY, PULSE_SERVER and
WINEPREFIX. Prints one line per figure:

  bench <figure> ours=<median> <peer>=<median> ... unit=<unit>

The first sample of a sound is found in a recording of the default sink's
monitor (parec with a 2 ms latency, started and delivering before any sound
is asked for): each chunk is stamped when it arrives, and a sample's time is
its chunk's arrival less the samples after it. Time stamps are the monotonic
raw clock, which is also Wine's performance counter, so the time of Play
inside the Windows program can be set beside them.
"""
import argparse
import array
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RATE = 48000
CHANNELS = 2
FRAME_BYTES = 2 * CHANNELS
THRESHOLD = 1000  # the test tone peaks at half of full scale
SILENCE_BEFORE_TRIAL = 0.3


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


class Monitor:
    """The default sink's monitor, recorded with every chunk time-stamped."""

    def __init__(self):
        self.process = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", f"--rate={RATE}", f"--channels={CHANNELS}",
             "--latency-msec=2", "-d", "@DEFAULT_MONITOR@"], stdout=subprocess.PIPE, bufsize=0)
        self.lock = threading.Lock()
        self.arrived = threading.Condition(self.lock)
        self.chunks = []  # (arrival time, whole frames as bytes)
        threading.Thread(target=self._read, daemon=True).start()
        with self.arrived:
            if not self.arrived.wait_for(lambda: self.chunks, timeout=10):
                raise RuntimeError("the monitor delivers no data")

    def _read(self):
        pending = b""
        while True:
            data = os.read(self.process.stdout.fileno(), 4096)
            if not data:
                return
            stamp = now()
            pending += data
            whole = len(pending) // FRAME_BYTES * FRAME_BYTES
            with self.arrived:
                self.chunks.append((stamp, pending[:whole]))
                self.arrived.notify_all()
            pending = pending[whole:]

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def _take(self, since):
        """Chunks that arrived after since; older ones are dropped."""
        with self.lock:
            self.chunks = [c for c in self.chunks if c[0] > since]
            return list(self.chunks)

    def first_sound(self, since, timeout):
        """Time of the first loud sample that arrived after since, or None."""
        deadline = since + timeout
        checked = 0
        while True:
            chunks = self._take(since)
            for stamp, data in chunks[checked:]:
                samples = array.array("h")
                samples.frombytes(data)
                for index, value in enumerate(samples):
                    if abs(value) > THRESHOLD:
                        frames_after = (len(samples) - index) // CHANNELS
                        return stamp - frames_after / RATE
            checked = len(chunks)
            if now() > deadline:
                return None
            time.sleep(0.005)

    def wait_for_silence(self, seconds=SILENCE_BEFORE_TRIAL, timeout=10):
        """Waits until the monitor has been quiet for the given time."""
        deadline = now() + timeout
        quiet_since = now()
        while now() < deadline:
            if self.first_sound(quiet_since, 0) is not None:
                quiet_since = now()
            elif now() - quiet_since >= seconds:
                return
            time.sleep(0.02)
        raise RuntimeError("the sink does not fall silent")


def windows_path(path):
    """Wine's name for a Linux path: the Linux root is drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True).stdout


class ButtonRelease:
    """Releases mouse button 1 through one X connection kept open (XTest), so
    that a click is timed from the moment the X server gets it: an xdotool
    started for each click would add its own start-up, a few milliseconds
    that belong to no program being measured."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")

    def release(self):
        """Releases the button and returns once the server has the request;
        the time stamp taken just before is the click's."""
        start = now()
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)
        return start

    def close(self):
        self.x11.XCloseDisplay(self.display)


def median(values):
    return statistics.median(values) if values else float("nan")


def p95(values):
    """The value below which 95 in 100 of the values lie, picked as
    bench/percentile.h picks it."""
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(0.95 * len(ordered)))]


def note_missing(what, values, trials):
    """Trials whose sound never came are left out of the median; say so."""
    if len(values) < trials:
        print(f"bench: {what}: no sound in {trials - len(values)} of {trials} trials", file=sys.stderr)


def exec_to_sound(monitor, command, trials):
    """Milliseconds from exec of command to its first sample, per trial."""
    times = []
    for _ in range(trials):
        monitor.wait_for_silence()
        start = now()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = monitor.first_sound(start, 5)
        process.wait(timeout=30)
        if first is not None:
            times.append((first - start) * 1000)
    return times


class ClickWindow:
    """bench_click_window under Wine: its window, and its lines as they come.
    With playsound, its button plays through PlaySoundA instead of ours."""

    TITLE = "soundboard-bench-window"

    def __init__(self, exe, sound, playsound=False):
        mode = ["--playsound"] if playsound else []
        self.process = subprocess.Popen(["wine", exe, *mode, windows_path(sound)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = []
        self.condition = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        clock = self.next_line("clock", 60)
        # The window's performance counter and our clock must be one clock.
        self.shared_clock = abs(float(clock[1]) - now()) < 1.0
        self.window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{self.TITLE}$"],
                                     check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]

    def _read(self):
        for line in self.process.stdout:
            with self.condition:
                self.lines.append(line.split())
                self.condition.notify_all()

    def next_line(self, kind, timeout):
        with self.condition:
            if not self.condition.wait_for(lambda: any(l[0] == kind for l in self.lines), timeout):
                raise RuntimeError(f"bench_click_window printed no {kind} line")
            line = next(l for l in self.lines if l[0] == kind)
            self.lines.remove(line)
            return line

    def click_trials(self, monitor, trials, warmups):
        """(click-to-sound, Play-to-sound) in milliseconds, per trial. A click
        is timed from the button's release reaching the X server: a push
        button acts when it is released."""
        xdotool("mousemove", "--window", self.window, 120, 60)
        clicks, plays = [], []
        button = ButtonRelease()
        for trial in range(warmups + trials):
            monitor.wait_for_silence()
            xdotool("mousedown", 1)
            time.sleep(0.05)
            start = button.release()
            play = self.next_line("play", 10)
            first = monitor.first_sound(start, 5)
            if trial < warmups or first is None:
                continue
            clicks.append((first - start) * 1000)
            if self.shared_clock:
                plays.append((first - float(play[1])) * 1000)
        button.close()
        return clicks, plays

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


class ProgramCell:
    """The built program, started from a copy of its dist folder in which the
    first sound cell's file ("手枪声音", row 0, column 0) is the tone."""

    TITLE = "舞台音效板"
    CELL_FILE = "手枪声音.mp3"
    # The cell's middle in the window's outer rectangle: the cell lies at
    # (8, 104) of the client area, 64 x 32; the frame and caption that Wine
    # draws add a few pixels left and some 20 above, well within the cell.
    CELL_POINT = (8 + 32 + 3, 104 + 16 + 22)

    def __init__(self, dist, tone):
        self.folder = tempfile.mkdtemp(prefix="soundboard-bench-")
        shutil.copytree(dist, self.folder, dirs_exist_ok=True)
        shutil.copy(tone, os.path.join(self.folder, self.CELL_FILE))
        before = set(self._windows())
        # What Wine says of the program is kept, to tell why it showed no window.
        self.said = tempfile.TemporaryFile(mode="w+", errors="replace")
        self.process = subprocess.Popen(["wine", os.path.join(self.folder, "soundboard.exe")],
                                        stdout=subprocess.DEVNULL, stderr=self.said)
        deadline = now() + 60
        while not (new := [w for w in self._windows() if w not in before]):
            status = self.process.poll()
            if status is not None or now() > deadline:
                self.said.seek(0)
                said = self.said.read()[-2000:].strip() or "nothing"
                why = "in 60 s" if status is None else f"before it ended with status {status}"
                self.process.kill()
                self.process.wait(timeout=30)
                self.said.close()
                shutil.rmtree(self.folder, ignore_errors=True)
                raise RuntimeError(f"the program showed no window {why}; Wine said: {said}")
            time.sleep(0.1)
        self.window = new[0]

    def _windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{self.TITLE}$"],
                               capture_output=True, text=True).stdout
        return found.split()

    def click_trials(self, monitor, trials, warmups):
        """Click-to-sound in milliseconds, per trial, timed as ClickWindow's."""
        xdotool("mousemove", "--window", self.window, *self.CELL_POINT)
        clicks = []
        button = ButtonRelease()
        for trial in range(warmups + trials):
            monitor.wait_for_silence()
            xdotool("mousedown", 1)
            time.sleep(0.05)
            start = button.release()
            first = monitor.first_sound(start, 5)
            if trial >= warmups and first is not None:
                clicks.append((first - start) * 1000)
        button.close()
        return clicks

    def close(self):
        self.process.kill()
        self.process.wait(timeout=30)
        self.said.close()
        # Wine takes the window down a moment after its process ends: the
        # next program must not find it beside its own.
        deadline = now() + 30
        while self.window in self._windows() and now() < deadline:
            time.sleep(0.1)
        shutil.rmtree(self.folder, ignore_errors=True)


def make_files(folder):
    """The tone the time-to-sound figures play, as MP3 and as its decoded WAV,
    and a 5-minute 320 kbps MP3 for the CPU figure with its decoded WAV; made
    once."""
    os.makedirs(folder, exist_ok=True)
    tone, decoded, long, long_decoded = (os.path.join(folder, n) for n in
                                         ("tone.mp3", "tone.wav", "five_minutes.mp3", "five_minutes.wav"))
    if not os.path.exists(tone):
        source = os.path.join(folder, "tone_source.wav")
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", source, "synth", "0.3",
                        "sine", "440", "sine", "660", "gain", "-6"], check=True)
        subprocess.run(["lame", "--quiet", "-b", "128", source, tone], check=True)
        os.unlink(source)
    if not os.path.exists(decoded):
        subprocess.run(["mpg123", "-q", "-w", decoded, tone], check=True)
    if not os.path.exists(long):
        source = os.path.join(folder, "long_source.wav")
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", source, "synth", "300",
                        "sine", "220-880", "sine", "330-1320", "pinknoise", "gain", "-12"], check=True)
        subprocess.run(["lame", "--quiet", "-b", "320", source, long], check=True)
        os.unlink(source)
    if not os.path.exists(long_decoded):
        subprocess.run(["mpg123", "-q", "-w", long_decoded, long], check=True)
    return tone, decoded, long, long_decoded


def stat_cpu_seconds(path):
    """The name and the user plus system CPU seconds in a /proc stat file."""
    with open(path) as stat:
        name, fields = stat.read().split("(", 1)[1].rsplit(")", 1)
    fields = fields.split()
    return name, (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def process_cpu_seconds(pid):
    return stat_cpu_seconds(f"/proc/{pid}/stat")[1]


def wineserver_pid():
    """The Wine server of this environment's prefix, or None. It works in a
    folder named after the prefix's device and inode numbers."""
    prefix = os.stat(os.environ["WINEPREFIX"])
    folder = f"server-{prefix.st_dev:x}-{prefix.st_ino:x}"
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as comm:
                if not comm.read().startswith("wineserver"):
                    continue
            if os.path.basename(os.readlink(f"/proc/{entry}/cwd")) == folder:
                return int(entry)
        except OSError:
            continue
    return None


def cpu_rates(pids, seconds):
    """Milliseconds of CPU per second of each process in pids over seconds."""
    before, start = [process_cpu_seconds(pid) for pid in pids], now()
    time.sleep(seconds)
    after, elapsed = [process_cpu_seconds(pid) for pid in pids], now() - start
    return [(a - b) * 1000 / elapsed for a, b in zip(after, before)]


def thread_cpu_seconds(pid):
    """CPU seconds of each of the process's threads, summed by thread name."""
    by_name = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            name, seconds = stat_cpu_seconds(f"/proc/{pid}/task/{task}/stat")
        except OSError:
            continue  # the thread has ended
        by_name[name] = by_name.get(name, 0.0) + seconds
    return by_name


# Wine's audio driver runs threads of its own in the process that plays:
# winepulse_mainloop and winepulse_timer_loop (a Linux thread name keeps its
# first 15 bytes).
DRIVER_THREAD_PREFIX = "winepulse"


def driver_cpu_seconds(pid):
    return sum(seconds for name, seconds in thread_cpu_seconds(pid).items()
               if name.startswith(DRIVER_THREAD_PREFIX))


def cpu_per_second(command, settle, window, windows, server=None, threads=None):
    """Milliseconds of CPU per second of sound of the process that command
    starts, over windows after settle seconds, as (process, server's share,
    driver) per window: the process is all its threads; the driver, those of
    Wine's audio driver among them. With server (pid, idle ms/s), the share is
    what the Wine server spent above its idle rate meanwhile: the work the
    process caused it. Wine runs a Windows program in the process that `wine`
    execs into. With threads (a dict), it is given the milliseconds per
    second of each thread name over all the windows."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        values = []
        by_name, start = thread_cpu_seconds(process.pid), now()
        for _ in range(windows):
            driver_before, driver_start = driver_cpu_seconds(process.pid), now()
            if server is None:
                own, served = cpu_rates([process.pid], window)[0], 0.0
            else:
                own, served = cpu_rates([process.pid, server[0]], window)
                served = max(0.0, served - server[1])
            driver = (driver_cpu_seconds(process.pid) - driver_before) * 1000 / (now() - driver_start)
            values.append((own, served, driver))
        if threads is not None:
            after, elapsed = thread_cpu_seconds(process.pid), now() - start
            for name, seconds in after.items():
                threads[name] = (seconds - by_name.get(name, 0.0)) * 1000 / elapsed
        return values
    finally:
        process.terminate()
        process.wait(timeout=30)


def cpu_figure(exe, long, long_decoded):
    """CPU per second of sound, each over the same windows of the same file:
    ours, our playback's whole process with its share of the Wine server;
    own, our own threads alone (the process less Wine's audio driver
    threads), beside mpg123's whole process; and ours beside playsound, the
    system's own PlaySoundA playing the same sound already decoded under the
    same Wine (its process with its share of the server): what Wine's audio
    output costs a program that does nothing but hand it PCM."""
    settle, span, windows = 3.0, 15.0, 3
    seconds = settle + span * windows + 5
    pid = wineserver_pid()
    server = None
    if pid is None:
        print("bench: cpu-per-audio-second: the Wine server's share is not counted (not found)",
              file=sys.stderr)
    else:
        server = (pid, cpu_rates([pid], span)[0])
        print(f"bench: cpu-per-audio-second: the Wine server idles at {server[1]:.2f} ms/s",
              file=sys.stderr)
    threads = {}
    ours = cpu_per_second(["wine", exe("play_for"), windows_path(long), str(seconds)], settle, span, windows,
                          server, threads)
    floor = cpu_per_second(["wine", exe("play_for"), "--playsound", windows_path(long_decoded), str(seconds)],
                           settle, span, windows, server)
    theirs = cpu_per_second(["mpg123", "-q", "-o", "pulse", long], settle, span, windows)
    print(f"bench: cpu-per-audio-second: ours in its own process {median([o for o, _, _ in ours]):.2f}, "
          f"in the Wine server {median([s for _, s, _ in ours]):.2f}, in Wine's audio driver threads "
          f"{median([d for _, _, d in ours]):.2f} ms/s; by thread: "
          + ", ".join(f"{name} {rate:.2f}" for name, rate in sorted(threads.items(), key=lambda t: -t[1])
                      if rate >= 0.05), file=sys.stderr)
    print(f"bench: cpu-per-audio-second: PlaySoundA's process {median([o for o, _, _ in floor]):.2f}, "
          f"in the Wine server {median([s for _, s, _ in floor]):.2f}, in Wine's audio driver threads "
          f"{median([d for _, _, d in floor]):.2f} ms/s", file=sys.stderr)
    print(f"bench cpu-per-audio-second ours={median([o + s for o, s, _ in ours]):.2f} "
          f"own={median([o - d for o, _, d in ours]):.2f} mpg123={median([o for o, _, _ in theirs]):.2f} "
          f"playsound={median([o + s for o, s, _ in floor]):.2f} unit=ms/s", flush=True)


def click_figures(exe, dist, tone, decoded, trials):
    """Click-to-sound through the bench window and through the program's own
    cell, Play-to-sound, and the peers' exec-to-sound, in one recording."""
    monitor = Monitor()
    try:
        window = ClickWindow(exe("click_window"), tone)
        try:
            clicks, plays = window.click_trials(monitor, trials, warmups=3)
        finally:
            window.close()
        program = ProgramCell(dist, tone)
        try:
            cells = program.click_trials(monitor, trials, warmups=3)
        finally:
            program.close()
        paplay = exec_to_sound(monitor, ["paplay", decoded], trials)
        mpg123 = exec_to_sound(monitor, ["mpg123", "-q", "-o", "pulse", tone], trials)
    finally:
        monitor.close()
    for what, values in (("click", clicks), ("cell", cells), ("paplay", paplay), ("mpg123", mpg123)):
        note_missing(what, values, trials)
    peers = f"paplay={median(paplay):.1f} mpg123={median(mpg123):.1f}"
    print(f"bench click-to-sound ours={median(clicks):.1f} {peers} unit=ms", flush=True)
    print(f"bench cell-click-to-sound ours={median(cells):.1f} {peers} ours-p95={p95(cells):.1f} "
          f"paplay-p95={p95(paplay):.1f} unit=ms (the program's own window)", flush=True)
    if plays:
        print(f"bench play-to-sound ours={median(plays):.1f} {peers} unit=ms", flush=True)
    else:
        print(f"bench play-to-sound ours=n/a {peers} unit=ms (Wine's clock is not this one)", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="folder of the bench_*.exe programs")
    parser.add_argument("--files", required=True, help="folder for the generated sound files")
    parser.add_argument("--dist", required=True, help="the program's dist folder")
    parser.add_argument("--trials", type=int, default=30)
    parser.add_argument("--calls", type=int, default=1000)
    parser.add_argument("--only", choices=["cpu-per-audio-second", "cell-click-to-sound"],
                        help="measure this figure alone (cell-click-to-sound: with the other times to sound)")
    args = parser.parse_args()
    exe = lambda name: os.path.join(args.bin, f"bench_{name}.exe")
    tone, decoded, long, long_decoded = make_files(args.files)
    if args.only != "cpu-per-audio-second":
        click_figures(exe, args.dist, tone, decoded, args.trials)
    if args.only is None:
        subprocess.run(["wine", exe("play_block"), windows_path(tone), windows_path(decoded), str(args.calls), "40"],
                       check=True)
    if args.only != "cell-click-to-sound":
        cpu_figure(exe, long, long_decoded)


if __name__ == "__main__":
    main()
