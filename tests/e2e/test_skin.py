"""The skinning library: installed beside the program at the first start,
bound at run time, skin 10 on the window from its first appearance; a library
that cannot be bound ends the start in the fatal error."""
import filecmp
import os
import shutil
import struct
import subprocess
import unittest

from harness import (OPEN_DIALOG_TITLE, TITLE, Inspector, ProgramTestCase, click_at, copy_dist, program_text,
                     show_music_panel, visible_windows, wait_for_window, wait_gone, wait_until, xdotool)

LIBRARY = "SkinH_EL.dll"
LIBRARY_BYTES = 88576
SKINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skins")
ROLES = ["caption_active", "caption_inactive", "caption_text", "caption_text_inactive", "frame",
         "window_face", "button_face", "button_hot", "button_pressed", "button_border"]


def skin_colours(number):
    """The named colours of a skin, read from its palette chunk."""
    with open(os.path.join(SKINS, f"skin{number:02d}.she"), "rb") as f:
        data = f.read()
    offset = 16
    while offset < len(data):
        tag, length = data[offset:offset + 4], struct.unpack_from("<I", data, offset + 4)[0]
        if tag == b"PALT":
            body = data[offset + 8:offset + 8 + length]
            return {ROLES[body[i]]: tuple(body[i + 1:i + 4]) for i in range(0, len(body), 4) if body[i] < len(ROLES)}
        offset += 8 + length
    raise ValueError("no palette")


def near(colour, expected, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def fresh_copy(name):
    """A copy of dist/ as it ships, without the library that a copy started
    in dist/ itself may have written there."""
    folder = copy_dist(name)
    if os.path.exists(os.path.join(folder, LIBRARY)):
        os.unlink(os.path.join(folder, LIBRARY))
    return folder


def dos_attributes(path):
    """The attributes Wine keeps for a file, as stored (absent: none set)."""
    try:
        return os.getxattr(path, "user.DOSATTRIB")
    except OSError:
        return None


class SkinInstallTest(ProgramTestCase):
    def test_first_start_writes_the_library_hidden_and_later_starts_leave_it(self):
        folder = fresh_copy("first-start")
        before = set(os.listdir(folder))
        program = self.launch(folder)
        library = os.path.join(folder, LIBRARY)
        self.assertEqual(set(os.listdir(folder)) - before, {LIBRARY}, "the library and nothing else")
        self.assertEqual(os.path.getsize(library), LIBRARY_BYTES)
        self.assertTrue(filecmp.cmp(library, os.environ["SOUNDBOARD_SKIN_LIBRARY"], shallow=False),
                        "the file is the image the program carries")
        self.assertEqual(dos_attributes(library), b"0x2", "hidden and nothing else")
        program.key("Escape")
        self.assertEqual(program.wait(), 0)

        # The user clears the hidden mark; the next start neither rewrites nor hides the file.
        os.removexattr(library, "user.DOSATTRIB")
        written = os.stat(library).st_mtime_ns
        program = self.launch(folder)
        self.assertEqual(os.stat(library).st_mtime_ns, written)
        self.assertIsNone(dos_attributes(library))
        program.key("Escape")
        self.assertEqual(program.wait(), 0)


class SkinFatalErrorTest(ProgramTestCase):
    def expect_fatal_error(self, folder):
        """The start shows the error box naming the library and its export, and
        no main window; closing the box ends the process with -1."""
        program = self.launch(folder)
        box = Inspector().message_texts()
        self.assertIsNotNone(box, "a message box shows")
        text = b" ".join(box)
        self.assertIn(b"SkinH_EL.dll", text)
        self.assertIn(b"SkinH_AttachRes", text)
        self.assertIn(program_text("找不到"), text)
        geometry = program.geometry()
        self.assertLess(geometry.width, 722, "the window that shows is the error box")
        self.assertEqual(len(visible_windows(TITLE)), 1, "the main window never appears")
        program.key("Return")
        self.assertEqual(program.wait(), 255)

    def test_a_library_that_cannot_be_bound(self):
        cases = {
            "zero-length": b"",
            "not a library": b"MZ this is no library at all " * 40,
            "no export": None,
        }
        for case, content in cases.items():
            with self.subTest(case=case):
                folder = fresh_copy("bad-library")
                library = os.path.join(folder, LIBRARY)
                if content is None:
                    shutil.copyfile(os.environ["SOUNDBOARD_NO_EXPORT_LIBRARY"], library)
                else:
                    with open(library, "wb") as f:
                        f.write(content)
                with open(library, "rb") as f:
                    kept = f.read()
                self.expect_fatal_error(folder)
                with open(library, "rb") as f:
                    self.assertEqual(f.read(), kept, "an existing file is never replaced")

    def test_a_read_only_program_folder_without_the_library(self):
        folder = fresh_copy("read-only")
        if os.geteuid() == 0:
            # chmod does not stop root; the immutable flag does, where the file system has it.
            if subprocess.run(["chattr", "+i", folder], capture_output=True).returncode != 0:
                self.skipTest("no way to make a folder read-only for root here")
            self.addCleanup(subprocess.run, ["chattr", "-i", folder])
        else:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
        self.expect_fatal_error(folder)
        self.assertFalse(os.path.exists(os.path.join(folder, LIBRARY)))


class SkinLookTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.colours = skin_colours(10)
        # As on a Windows with visual styles: the skin holds its own over the
        # style that the test prefix has switched on (scripts/winenv.sh).
        style = Inspector().visual_style()
        self.assertIsNotNone(style, "a visual style is on in the test prefix")
        self.assertTrue(style.lower().endswith(b".msstyles"), style)

    def test_the_window_wears_skin_10_at_its_first_appearance(self):
        program = self.launch(fresh_copy("look"))
        geometry = program.geometry()
        # Read as soon as the caption is painted (X shows a new window black
        # until then): the first picture the user sees is the skinned one.
        def painted_caption():
            pixel = program.pixel(geometry.width // 2, 12)
            return pixel if pixel != (0, 0, 0) else None

        caption = wait_until(painted_caption, what="the caption painted")
        frame = program.pixel(1, geometry.height // 2)
        inspector = Inspector()
        button = next(r for r in inspector.controls() if r[1] == program_text("拉伸窗口"))
        x, y = button[2] - geometry.x, button[3] - geometry.y
        face = program.pixel(x + 4, y + button[5] * 3 // 4)
        background = program.pixel(x + 4, y - 4)
        self.assertTrue(near(caption, self.colours["caption_active"], 40)
                        or near(caption, self.colours["caption_inactive"], 40), caption)
        self.assertTrue(near(frame, self.colours["frame"], 12), frame)
        self.assertTrue(near(face, self.colours["button_face"], 12), face)
        self.assertTrue(near(background, self.colours["window_face"], 12), background)

    def test_the_open_file_dialog_is_skinned(self):
        program = self.launch(fresh_copy("dialog"))
        program.focus()
        inspector = Inspector()
        show_music_panel(program, inspector)  # 添加 lies in the music panel
        click_at(*inspector.control_centre("添加"))
        dialog = wait_for_window(OPEN_DIALOG_TITLE)
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(dialog)], capture_output=True,
                             text=True, check=True).stdout
        width = int(dict(line.split("=") for line in out.split())["WIDTH"])

        def caption_colour():
            colour = subprocess.run(["import", "-window", str(dialog), "-crop", f"1x1+{width // 2}+12", "-depth",
                                     "8", "txt:-"], capture_output=True, text=True, check=True).stdout
            return tuple(int(v) for v in colour.splitlines()[-1].split("(")[1].split(")")[0].split(",")[:3])

        def skinned(rgb):
            return near(rgb, self.colours["caption_active"], 40) or near(rgb, self.colours["caption_inactive"], 40)

        # Polled: the dialog paints its caption a moment after it is mapped.
        wait_until(lambda: skinned(caption_colour()), what="the dialog's caption in the skin's colours")
        xdotool("windowfocus", "--sync", dialog)
        xdotool("key", "Escape")
        wait_gone(dialog)


if __name__ == "__main__":
    unittest.main()
