"""Drives the built program as a user meets it: started from its dist folder
under Wine, its window found and measured with xdotool, clicked and typed at,
its sound recorded from the null sink's monitor, its exit code read.

Runs inside the Wine environment (scripts/winenv.sh run BUILD python3 ...),
which provides DISPLAY, PULSE_SERVER, WINEPREFIX and NULL_SINK.
"""
import array
import atexit
import codecs
import functools
import os
import re
import select
import shutil
import subprocess
import tempfile
import time
import unittest

TITLE = "舞台音效板"
DIST = os.environ.get("SOUNDBOARD_DIST", "")
# The locale the Wine environment runs this test under (scripts/winenv.sh):
# the system's code page follows it, 936 for the Chinese one.
LOCALE = os.environ.get("SOUNDBOARD_LOCALE") or "zh_CN.UTF-8"
CHINESE_LOCALE = "zh_CN.UTF-8"
# The system's open-file dialog has the title of the system's language.
OPEN_DIALOG_TITLE = "打开" if LOCALE.startswith("zh_") else "Open"
RATE = 48000
CHANNELS = 2
# Goertzel power (tone_power) above which a tone counts as heard in a 50 ms
# window: a test tone at half of full scale gives about 150, silence 0.
TONE_HEARD = 10.0


def xdotool(*args, check=True):
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    if check and done.returncode != 0:
        raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {done.stderr.strip()}")
    return done.stdout


def visible_windows(title=TITLE):
    """The visible X windows whose title is title. Wine gives a window's
    title in UTF-8 (_NET_WM_NAME), which xdotool's search does not read, and
    in the program's locale (WM_NAME), which holds no Chinese outside a
    Chinese one: so every visible window's name is asked for."""
    out = xdotool("search", "--onlyvisible", "--name", ".", check=False)
    return [int(w) for w in out.split() if xdotool("getwindowname", w, check=False).rstrip("\n") == title]


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return f"Geometry(x={self.x}, y={self.y}, width={self.width}, height={self.height})"


def window_geometry(window):
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return Geometry(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"])


def screen_size():
    width, height = xdotool("getdisplaygeometry").split()
    return int(width), int(height)


class Program:
    """One copy of the program, started from a folder of its own, under the
    locale of the test run or the one given."""

    def __init__(self, folder, locale=None):
        self.folder = folder
        self.exe = os.path.join(folder, "soundboard.exe")
        self.locale = locale or LOCALE
        self.process = None
        self.window = None

    def start(self, timeout=60):
        known = set(visible_windows())
        environment = dict(os.environ, LANG=self.locale, LC_ALL=self.locale)
        self.process = subprocess.Popen(["wine", self.exe], cwd="/", stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, env=environment)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            new = [w for w in visible_windows() if w not in known]
            if new:
                self.window = new[0]
                return self
            if self.process.poll() is not None:
                raise RuntimeError(f"program ended before it showed a window: {self.process.returncode}")
            time.sleep(0.1)
        raise TimeoutError("no window appeared")

    def geometry(self):
        return window_geometry(self.window)

    def focus(self):
        xdotool("windowfocus", "--sync", self.window)
        time.sleep(0.2)

    def click(self, x, y, button=1):
        """Clicks at (x, y) of the window's outer rectangle."""
        xdotool("mousemove", "--window", self.window, x, y)
        xdotool("click", button)

    def key(self, *keys):
        self.focus()
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        xdotool("type", "--delay", 20, text)

    def pixel(self, x, y):
        """(red, green, blue) at (x, y) of the window's outer rectangle, as shown."""
        out = subprocess.run(["import", "-window", str(self.window), "-crop", f"1x1+{x}+{y}", "-depth", "8",
                              "txt:-"], check=True, capture_output=True, text=True).stdout
        match = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1])
        return tuple(int(v) for v in match.groups())

    def wait(self, timeout=30):
        """The exit code as the Linux parent sees it (-1 shows as 255)."""
        return self.process.wait(timeout=timeout)

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self):
        if self.running():
            self.process.kill()
            self.process.wait(timeout=10)


class Recorder:
    """Records the null sink's monitor as signed 16-bit stereo at 48 kHz."""

    def __init__(self):
        self.path = tempfile.mktemp(suffix=".raw")
        self.file = None
        self.process = None

    def __enter__(self):
        self.file = open(self.path, "wb")
        sink = os.environ.get("NULL_SINK", "soundboard_null")
        self.process = subprocess.Popen(
            ["parec", "--raw", "-d", f"{sink}.monitor", "--format=s16le", f"--rate={RATE}",
             f"--channels={CHANNELS}", "--latency-msec=10"], stdout=self.file)
        # Ask for sound only once the recorder delivers data.
        deadline = time.monotonic() + 10
        while os.path.getsize(self.path) == 0 and time.monotonic() < deadline:
            time.sleep(0.02)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.file.close()

    def recorded(self, start=0):
        """The recording from frame start on."""
        data = array.array("h")
        with open(self.path, "rb") as f:
            f.seek(start * 2 * CHANNELS)
            raw = f.read()
        data.frombytes(raw[: len(raw) // (2 * CHANNELS) * 2 * CHANNELS])
        return data

    def frames(self):
        """Frames recorded so far: a mark after which to look for a sound."""
        return os.path.getsize(self.path) // (2 * CHANNELS)

    def samples(self):
        data = self.recorded()
        os.unlink(self.path)
        return data

    def wait_for_tone(self, frequency, seconds, timeout=30, start=0):
        """Waits until the recording after frame start holds seconds of the tone (in
        50 ms windows): the sound itself says when the program has played it,
        however late. Returns the frame where the tone was first heard."""
        window = RATE // 20
        heard, at, first = 0.0, start, None
        deadline = time.monotonic() + timeout
        while True:
            data = self.recorded(at)
            done = 0
            while done + window <= len(data) // CHANNELS:
                if tone_power(data, frequency, done, window) > TONE_HEARD:
                    heard += 0.05
                    first = at + done if first is None else first
                done += window
            at += done
            if heard >= seconds - 1e-9:
                return first
            if time.monotonic() >= deadline:
                raise AssertionError(f"{seconds} s of {frequency} Hz not heard within {timeout} s ({heard:.2f} s)")
            time.sleep(0.05)

    def tone_seconds(self, frequency, start, end):
        """Seconds (in 50 ms windows) in which the tone is heard between frames start and end."""
        window = RATE // 20
        data = self.recorded(start)
        frames = min(len(data) // CHANNELS, end - start)
        return sum(0.05 for at in range(0, frames - window + 1, window)
                   if tone_power(data, frequency, at, window) > TONE_HEARD)

    def wait_for_silence(self, seconds, start, threshold=1000, timeout=30):
        """Waits until the recording after frame start holds seconds of silence
        without a break (50 ms windows whose peak stays below threshold);
        returns the frame where that silence began."""
        window = RATE // 20
        needed = round(seconds * 20)
        quiet, at = 0, start
        deadline = time.monotonic() + timeout
        while True:
            data = self.recorded(at)
            done = 0
            while done + window <= len(data) // CHANNELS:
                chunk = data[done * CHANNELS:(done + window) * CHANNELS]
                quiet = quiet + 1 if max(map(abs, chunk)) < threshold else 0
                done += window
                if quiet >= needed:
                    return at + done - quiet * window
            at += done
            if time.monotonic() >= deadline:
                raise AssertionError(f"no {seconds} s of silence within {timeout} s")
            time.sleep(0.05)

    def wait_for_more(self, seconds, timeout=30):
        """Waits until the recorder has taken in seconds more sound than it holds now."""
        target = os.path.getsize(self.path) + int(seconds * RATE) * CHANNELS * 2
        wait_until(lambda: os.path.getsize(self.path) >= target, timeout=timeout,
                   what=f"{seconds} s more of recording")

    @staticmethod
    def loud_seconds(samples, threshold=1000, window_ms=10):
        """Seconds of 10 ms windows whose peak exceeds threshold."""
        step = RATE * CHANNELS * window_ms // 1000
        loud = 0
        for start in range(0, len(samples), step):
            chunk = samples[start:start + step]
            if chunk and max(abs(v) for v in chunk) > threshold:
                loud += 1
        return loud * window_ms / 1000.0


def _unicode_escape(error):
    """What the program's texts hold for the characters GBK has none for."""
    return "".join(f"<U+{ord(c):04X}>" for c in error.object[error.start:error.end]), error.end


codecs.register_error("soundboard-unicode-escape", _unicode_escape)


def program_text(text):
    """text as the program's texts hold it: GBK, and "<U+AC00>" for a
    character GBK has none for."""
    return text.encode("gbk", errors="soundboard-unicode-escape")


def from_program_text(data):
    """The str of a program's text (program_text's inverse, for messages)."""
    return re.sub(r"<U\+([0-9A-F]{4,6})>", lambda m: chr(int(m.group(1), 16)), data.decode("gbk", errors="replace"))


def _from_inspector(hex_text):
    """A text the inspector printed (its UTF-8, in hex, "-" when empty) as the
    program's text."""
    return b"" if hex_text == "-" else program_text(bytes.fromhex(hex_text).decode("utf-8"))


class Inspector:
    """Reads the program's window from the outside (tests/e2e/inspector).

    One inspector process serves every question of a test run: starting a
    Windows program under Wine for each one cost most of a second."""

    _process = None

    @classmethod
    def _serve(cls):
        if cls._process is None or cls._process.poll() is not None:
            exe = os.environ.get("SOUNDBOARD_INSPECTOR", "")
            cls._process = subprocess.Popen(["wine", exe, "serve"], stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            atexit.register(cls._end)
        return cls._process

    @classmethod
    def _end(cls):
        if cls._process is not None and cls._process.poll() is None:
            cls._process.stdin.close()
            try:
                cls._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                cls._process.kill()
                cls._process.wait(timeout=10)

    def _run(self, command, timeout=60):
        """The answer's lines; raises when the inspector fails or does not answer in time."""
        process = self._serve()
        process.stdin.write(command.encode("ascii") + b"\n")
        process.stdin.flush()
        lines = []
        pending = b""
        deadline = time.monotonic() + timeout
        while True:
            while b"\n" in pending:
                raw, pending = pending.split(b"\n", 1)
                line = raw.decode("ascii").rstrip("\r")
                if line == ".":
                    return lines
                if line.startswith("! "):
                    raise RuntimeError(f"inspector {command}: error {line[2:]}")
                lines.append(line)
            ready, _, _ = select.select([process.stdout], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                process.kill()
                raise TimeoutError(f"inspector {command}: no answer within {timeout} s")
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError(f"inspector {command}: ended (exit {process.wait()})")
            pending += chunk

    def controls(self):
        """(class, caption as the program's text, left, top, width, height, visible) of the window and each control."""
        rows = []
        for line in self._run("controls"):
            cls, caption, *numbers = line.split()
            rows.append((cls, _from_inspector(caption), *map(int, numbers)))
        return rows

    def control_centre(self, caption):
        for row in self.controls()[1:]:
            if row[1] == program_text(caption) and row[6]:
                return row[2] + row[4] // 2, row[3] + row[5] // 2
        raise LookupError(f"no visible control captioned {caption}")

    def list_box(self):
        """(selection, [(item bytes, (left, top, right, bottom)), ...])."""
        lines = self._run("items")
        items = []
        for line in lines[1:]:
            text, *rect = line.split()
            items.append((_from_inspector(text), tuple(map(int, rect))))
        return int(lines[0]), items

    def items(self):
        return [text for text, _ in self.list_box()[1]]

    def focus(self):
        """(window class, text bytes) of the control with the keyboard focus in
        the foreground window, or (None, None) when no control has it."""
        try:
            lines = self._run("focus")
        except RuntimeError as error:
            if str(error).endswith("error 3"):
                return None, None
            raise
        cls, text = lines[0].split()
        return cls, _from_inspector(text)

    def put_on_clipboard(self, text):
        """Puts text on the Windows clipboard of the prefix, for a paste."""
        self._run("clip " + text.encode("utf-8").hex())

    def window_enabled(self):
        """False while a modal dialog holds the program's window disabled."""
        return self._run("enabled") == ["1"]

    def message_texts(self):
        """The texts of the visible message box (bytes each), or None when none shows."""
        try:
            lines = self._run("message")
        except RuntimeError as error:
            if str(error).endswith("error 3"):
                return None
            raise
        return [_from_inspector(w) for w in lines]

    def visual_style(self):
        """The file of the visual style that is on for the prefix's user (bytes), or None when none is."""
        on, *path = self._run("style")[0].split()
        return bytes.fromhex(path[0]) if on == "1" else None

    def stack(self):
        """(title bytes, always on top, foreground) of each visible top-level window, topmost first."""
        rows = []
        for line in self._run("stack"):
            title, on_top, foreground = line.split()
            rows.append((_from_inspector(title), on_top == "1", foreground == "1"))
        return rows


class WindowManager:
    """A window manager on the test display, managing the named programs' windows.

    The display has none, and there Wine leaves its windows unmanaged and
    raises the X window of every window it activates, whatever the
    always-on-top band says: the pixels on the screen follow the window
    system's stacking only under a window manager. Wine reads the choice of
    managed windows per program when the program starts."""

    KEY = r"HKCU\Software\Wine\AppDefaults\{}\X11 Driver"

    def __init__(self, *programs):
        self.programs = [os.path.basename(p) for p in programs]
        for program in self.programs:
            subprocess.run(["wine", "reg", "add", self.KEY.format(program), "/v", "Managed", "/d", "Y", "/f"],
                           check=True, capture_output=True)
        self.process = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self._running, what="the window manager running")

    def _running(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"the window manager ended at once with code {self.process.returncode}")
        done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
        return "window id" in done.stdout

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        for program in self.programs:
            subprocess.run(["wine", "reg", "delete", self.KEY.format(program), "/v", "Managed", "/f"],
                           capture_output=True)


def wait_until(probe, timeout=30, interval=0.05, what="the expected state"):
    """Polls probe() until it returns a true value, and returns that value.
    Fails the test with what, and the last value seen, after timeout seconds."""
    deadline = time.monotonic() + timeout
    value = None
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"{what} did not come within {timeout} s; last seen: {value!r}")
        time.sleep(interval)


def mouse_location():
    values = dict(line.partition("=")[::2] for line in xdotool("getmouselocation", "--shell").splitlines())
    return int(values["X"]), int(values["Y"])


def click_at(x, y, count=1):
    # Not "mousemove --sync": it waits for the pointer to move, which it never
    # does when it is there already, and gives up only after many seconds.
    xdotool("mousemove", x, y)
    wait_until(lambda: mouse_location() == (x, y), timeout=10, what=f"the pointer at {(x, y)}")
    xdotool("click", "--repeat", count, "--delay", 80, 1)


def show_music_panel(program, inspector):
    """Two clicks on 拉伸窗口, the first to 522 and the second to 725 wide: the
    music panel (at x >= 520) comes into view."""
    for width in (522, 725):
        click_at(*inspector.control_centre("拉伸窗口"))
        wait_until(lambda: program.geometry().width == width, what=f"the window {width} wide")


def wait_for_window(title, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = visible_windows(title)
        if found:
            return found[0]
        time.sleep(0.1)
    raise TimeoutError(f"no window titled {title}")


def wait_gone(window, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if window not in [int(w) for w in xdotool("search", "--onlyvisible", "--name", ".*", check=False).split()]:
            return
        time.sleep(0.1)
    raise TimeoutError("window stayed")


def windows_path(unix_path):
    """The path as the program sees it: Wine shows the Unix root as drive Z:."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


@functools.lru_cache(maxsize=None)
def app_data_folder():
    """The Unix path of the prefix user's roaming application-data folder, asked of Wine once."""
    out = subprocess.run(["wine", "cmd", "/c", "echo", "%APPDATA%"], capture_output=True,
                         check=True).stdout.decode("gbk").strip()
    return subprocess.run(["winepath", "-u", out], capture_output=True, text=True,
                          check=True).stdout.strip()


def make_tone(path, frequency, seconds, kind="mp3"):
    """A sine tone as an MP3 (through lame) or a 16-bit WAV."""
    wav = path if kind == "wav" else path + ".wav"
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", str(seconds),
                    "sine", str(frequency), "vol", "0.5"], check=True)
    if kind == "mp3":
        subprocess.run(["lame", "--quiet", "-b", "128", wav, path], check=True)
        os.unlink(wav)
    return path


def tone_power(samples, frequency, start, length):
    """Goertzel power of frequency over the left channel of samples[start:start+length] frames."""
    import math
    coeff = 2 * math.cos(2 * math.pi * frequency / RATE)
    s1 = s2 = 0.0
    for i in range(start, min(start + length, len(samples) // CHANNELS)):
        s0 = samples[i * CHANNELS] / 32768.0 + coeff * s1 - s2
        s2, s1 = s1, s0
    return (s1 * s1 + s2 * s2 - coeff * s1 * s2) / max(length, 1)


def copy_dist(folder_name, parent=None):
    """A copy of dist/ in a new folder with the given name; returns its path."""
    parent = parent or tempfile.mkdtemp(prefix="soundboard-e2e-")
    target = os.path.join(parent, folder_name)
    shutil.copytree(DIST, target)
    return target


@functools.lru_cache(maxsize=None)
def own_dist():
    """One copy of dist/ for this test run, removed at its end. The program
    writes beside itself (its skinning library), and dist/ stays as built."""
    parent = tempfile.mkdtemp(prefix="soundboard-e2e-")
    atexit.register(shutil.rmtree, parent, True)
    return copy_dist("dist", parent)


class ProgramTestCase(unittest.TestCase):
    """Ends every copy a test started, whatever happened."""

    def setUp(self):
        if not DIST or not os.path.isfile(os.path.join(DIST, "soundboard.exe")):
            self.fail(f"SOUNDBOARD_DIST does not hold soundboard.exe: {DIST!r}")
        self.programs = []

    def tearDown(self):
        for program in self.programs:
            program.stop()

    def launch(self, folder=None):
        """Starts a copy of the program, by default from this run's own copy of dist/."""
        program = Program(folder or own_dist())
        self.programs.append(program)
        return program.start()
