"""The release zip as a user gets it: named after the product and its
version, one folder holding the program and every sound file of dist/, byte
for byte, and the notice of where the sounds come from, which Notepad shows
right; the program runs from the unpacked folder and plays a cell."""
import os
import re
import subprocess
import sys
import tempfile
import zipfile

from harness import DIST, Inspector, ProgramTestCase, Recorder, click_at, wait_until

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOTICE = "NOTICE.txt"


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(\S+\s+VERSION\s+([\d.]+)", f.read()).group(1)


def shipped_files():
    """What lies in dist/ for the user: the program and the sound files."""
    return sorted(n for n in os.listdir(DIST) if n == "soundboard.exe" or n.endswith(".mp3"))


def sound_fonts_permission_notice():
    """The sound fonts' MIT permission notice as the record of the sounds'
    sources gives it, its words only (the line breaks are not the notice)."""
    with open(os.path.join(ROOT, "assets", "sounds", "SOURCES.md"), encoding="utf-8") as f:
        sources = f.read()
    start = sources.index("Permission is hereby granted")
    end = sources.index("DEALINGS IN THE\nSOFTWARE.", start) + len("DEALINGS IN THE\nSOFTWARE.")
    return " ".join(sources[start:end].split())


class ReleaseTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.tmp = tempfile.TemporaryDirectory(prefix="soundboard-release-")
        self.addCleanup(self.tmp.cleanup)
        self.zip = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "package.py"), DIST, self.tmp.name],
                                  check=True, capture_output=True, text=True).stdout.strip()
        self.folder = f"舞台音效板-{project_version()}"

    def unpack(self):
        target = os.path.join(self.tmp.name, "unpacked")
        with zipfile.ZipFile(self.zip) as zf:
            zf.extractall(target)
        return os.path.join(target, self.folder)

    def test_the_zip_is_named_after_the_product_and_its_version(self):
        self.assertEqual(os.path.basename(self.zip), self.folder + ".zip")

    def test_it_unpacks_to_one_folder_with_the_program_and_the_46_sounds_byte_for_byte(self):
        with zipfile.ZipFile(self.zip) as zf:
            self.assertEqual({name.split("/")[0] for name in zf.namelist()}, {self.folder})
        folder = self.unpack()
        expected = shipped_files()
        self.assertEqual(sum(n.endswith(".mp3") for n in expected), 46)
        self.assertEqual(sorted(os.listdir(folder)), sorted(expected + [NOTICE]))
        for name in expected:
            with self.subTest(name), open(os.path.join(folder, name), "rb") as unpacked, \
                    open(os.path.join(DIST, name), "rb") as original:
                self.assertEqual(unpacked.read(), original.read())

    def test_the_notice_beside_the_program_shows_right_in_notepad_and_carries_the_fonts_notice(self):
        with open(os.path.join(self.unpack(), NOTICE), "rb") as f:
            raw = f.read()
        # Notepad of every Windows knows UTF-8 by its byte order mark, and
        # before Windows 10 1809 breaks lines only at CR LF.
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"), raw[:8])
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"), "a line ended by LF alone")
        self.assertEqual(raw.count(b"\r"), raw.count(b"\r\n"), "a line ended by CR alone")
        self.assertTrue(raw.endswith(b"\r\n"))
        text = raw.decode("utf-8-sig")
        for heading in ("【中文】", "[English]"):
            self.assertIn(heading, text)
        # The copyright lines as the fonts' licence gives them, then its
        # permission notice word for word.
        lines = text.split("\r\n")
        self.assertIn("Copyright © 2000-2002, 2008 Frank Wen", lines)
        self.assertIn("Copyright © 2008 Toby Smithe", lines)
        self.assertIn(sound_fonts_permission_notice(), " ".join(text.split()))

    def test_the_program_runs_from_the_unpacked_folder_and_a_cell_sounds(self):
        program = self.launch(self.unpack())
        with Recorder() as recorder:
            click_at(*Inspector().control_centre("心跳声"))
            # The heartbeat is 8 s long: a second of it heard is enough.
            wait_until(lambda: Recorder.loud_seconds(recorder.recorded()) >= 1.0,
                       what="a second of the heartbeat cell's sound")
        program.key("Escape")
        self.assertEqual(program.wait(), 0)
