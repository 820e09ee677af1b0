"""The music panel through the real window, the real open-file dialog and
the real music.ini of the prefix's user (the end-to-end tests' own prefix).

Cases about Add go through the open-file dialog, a path typed as a user
would; the others write music.ini directly before the program starts."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import (CHINESE_LOCALE, LOCALE, OPEN_DIALOG_TITLE, RATE, Inspector, Program, ProgramTestCase, Recorder,
                     app_data_folder, click_at, make_tone, own_dist, program_text, show_music_panel, tone_power,
                     wait_for_window, wait_gone, wait_until, windows_path, xdotool)

HEADER = program_text("[音乐]") + b"\r\n"


class MusicPanelTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        cls.ini = os.path.join(app_data_folder(), "music.ini")
        cls.fixtures = tempfile.mkdtemp(prefix="soundboard-music-")
        cls.low = make_tone(os.path.join(cls.fixtures, "low.mp3"), 440, 3.0)
        cls.high = make_tone(os.path.join(cls.fixtures, "high.mp3"), 1760, 0.6)
        cls.wave = make_tone(os.path.join(cls.fixtures, "intro.wav"), 880, 0.6, kind="wav")
        cls.chinese = shutil.copy(cls.high, os.path.join(cls.fixtures, "運.mp3"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.fixtures, ignore_errors=True)

    def setUp(self):
        super().setUp()
        self.remove_ini()
        self.inspector = Inspector()

    def tearDown(self):
        super().tearDown()
        self.remove_ini()

    def launch(self, folder=None):
        """The program with its music panel in view, as a user widens it."""
        program = super().launch(folder)
        show_music_panel(program, self.inspector)
        return program

    def remove_ini(self):
        if os.path.exists(self.ini):
            os.unlink(self.ini)

    def read_ini(self):
        with open(self.ini, "rb") as f:
            return f.read()

    def write_ini(self, *entries):
        """music.ini as the program writes it: the header, then name=path lines."""
        with open(self.ini, "wb") as f:
            f.write(HEADER + b"".join(name + b"=" + path + b"\r\n" for name, path in entries))

    def entry(self, name, unix_path):
        return program_text(name), program_text(windows_path(unix_path))

    def click(self, caption, count=1):
        click_at(*self.inspector.control_centre(caption), count=count)

    def wait_for_items(self, expected, what="the list"):
        return wait_until(lambda: self.inspector.items() == expected, what=f"{what} {expected!r}")

    def wait_for_ini(self, expected):
        wait_until(lambda: os.path.exists(self.ini) and self.read_ini() == expected, what="music.ini as expected")

    def open_dialog(self):
        """Opens the dialog and waits until its file name box takes keys."""
        self.click("添加")
        dialog = wait_for_window(OPEN_DIALOG_TITLE)
        xdotool("windowfocus", "--sync", dialog)
        wait_until(lambda: (self.inspector.focus()[0] or "").lower() == "edit",
                   what="the keyboard focus in the dialog's file name box")
        return dialog

    def type_file_name(self, path):
        """Puts path into the dialog's file name box as a user would: typed,
        or pasted when it holds a character that is not ASCII (xdotool types
        those through a spare key code, and on a busy display they can go
        astray); checked before the dialog is answered."""
        xdotool("key", "ctrl+a")
        if path.isascii():
            xdotool("type", "--delay", 30, path)
        else:
            self.inspector.put_on_clipboard(path)
            xdotool("key", "ctrl+v")
        wait_until(lambda: self.inspector.focus()[1] == program_text(path), timeout=10,
                   what=f"{path} in the file name box")

    def add(self, unix_path):
        """Add through the dialog: the path typed into its file name box."""
        dialog = self.open_dialog()
        self.type_file_name(windows_path(unix_path))
        self.answer(dialog, "Return")

    def answer(self, dialog, key):
        """Closes the dialog with key (Return accepts, Escape cancels) and waits
        until the window takes clicks again."""
        xdotool("key", key)
        wait_gone(dialog)
        wait_until(self.inspector.window_enabled, what="the window enabled after the dialog")

    def click_item(self, index, count=1):
        _, items = self.inspector.list_box()
        left, top, right, bottom = items[index][1]
        click_at((left + right) // 2, (top + bottom) // 2, count=count)

    def test_add_lists_the_name_at_the_end_and_stores_the_entry(self):
        self.launch()
        self.add(self.low)
        self.wait_for_items([b"low"])
        self.add(self.wave)
        self.wait_for_items([b"low", b"intro"])
        self.assertEqual(self.read_ini(), HEADER + b"=".join(self.entry("low", self.low)) + b"\r\n" +
                         b"=".join(self.entry("intro", self.wave)) + b"\r\n")

    def test_the_dialog_offers_the_last_path_and_a_cancel_changes_nothing(self):
        self.launch()
        self.add(self.low)
        self.wait_for_items([b"low"])
        before = self.read_ini()
        # Accepting the second dialog as it opens adds the last path again.
        self.answer(self.open_dialog(), "Return")
        self.wait_for_items([b"low", b"low"])
        self.assertEqual(self.read_ini(), before)
        self.answer(self.open_dialog(), "Escape")
        self.assertEqual(self.inspector.items(), [b"low", b"low"])
        self.assertEqual(self.read_ini(), before)

    def test_holding_escape_in_the_dialog_cancels_it_and_keeps_the_program(self):
        program = self.launch()
        dialog = self.open_dialog()
        # The keyboard repeats a held key; the repeats that reach the window
        # once the dialog is gone must not close the program.
        xdotool("keydown", "Escape")
        wait_gone(dialog)
        time.sleep(1.5)  # held well past the keyboard's repeat delay
        xdotool("keyup", "Escape")
        time.sleep(0.5)
        self.assertTrue(program.running(), "holding Esc to cancel the dialog closed the program")
        self.assertFalse(os.path.exists(self.ini))
        program.key("Escape")
        self.assertEqual(program.wait(), 0, "a fresh press of Esc still closes the program")

    def test_the_same_file_twice_is_listed_twice_and_one_delete_removes_both(self):
        self.write_ini(self.entry("intro", self.wave), self.entry("low", self.low))
        self.launch()
        self.wait_for_items([b"intro", b"low"])
        self.add(self.wave)
        self.wait_for_items([b"intro", b"low", b"intro"])
        self.click_item(2)
        self.click("删除")
        self.wait_for_items([b"low"], "the list after Delete")
        self.assertEqual(self.inspector.list_box()[0], -1, "no item selected after a rebuild")
        self.assertEqual(self.read_ini(), HEADER + b"=".join(self.entry("low", self.low)) + b"\r\n")

    def test_delete_with_nothing_selected_writes_the_file_back_unchanged(self):
        self.write_ini(self.entry("low", self.low), self.entry("intro", self.wave))
        before = self.read_ini()
        os.utime(self.ini, (0, 0))
        self.launch()
        self.wait_for_items([b"low", b"intro"])
        self.click("删除")
        wait_until(lambda: os.path.getmtime(self.ini) > 0, what="music.ini written back")
        self.assertEqual(self.read_ini(), before)
        self.wait_for_items([b"low", b"intro"])

    def test_delete_works_in_a_folder_that_takes_no_new_files(self):
        """The application-data folder made so that no file can be made or
        removed in it (chattr +i: even root, as the tests run, is held to
        it), while music.ini itself stays writable, as a policy or a sync
        tool may leave it: Delete rewrites the list in place."""
        self.write_ini(self.entry("low", self.low), self.entry("intro", self.wave))
        folder = os.path.dirname(self.ini)
        files_before = sorted(os.listdir(folder))
        locked = subprocess.run(["chattr", "+i", folder], capture_output=True, text=True)
        if locked.returncode != 0:
            self.skipTest(f"this file system cannot keep new files out of a folder: {locked.stderr.strip()}")
        try:
            with open(self.ini, "ab"):
                pass  # still writable
            self.launch()
            self.wait_for_items([b"low", b"intro"])
            self.click_item(0)
            self.click("删除")
            self.wait_for_items([b"intro"], "the list after Delete")
            self.assertEqual(self.read_ini(), HEADER + b"=".join(self.entry("intro", self.wave)) + b"\r\n")
            self.assertEqual(sorted(os.listdir(folder)), files_before)
        finally:
            subprocess.run(["chattr", "-i", folder], check=True)

    def test_a_name_with_a_5c_trail_byte_is_listed_whole(self):
        self.launch()
        self.add(self.chinese)
        self.wait_for_items([program_text("運")])

    def test_a_list_written_on_a_chinese_system_is_listed_played_and_deleted(self):
        """music.ini as a copy of the program on a system of code page 936
        wrote it, its names and paths GBK bytes: the same list, sound and
        Delete whatever the system's code page."""
        low = shutil.copy(self.low, os.path.join(self.fixtures, "低音.mp3"))
        self.write_ini(self.entry("運", self.chinese), self.entry("低音", low))
        self.launch()
        self.wait_for_items([program_text("運"), program_text("低音")])
        with Recorder() as recorder:
            self.click_item(1, count=2)
            recorder.wait_for_tone(440, 0.5)
        self.click_item(0)
        self.click("删除")
        self.wait_for_items([program_text("低音")], "the list after Delete")
        self.assertEqual(self.read_ini(), HEADER + b"=".join(self.entry("低音", low)) + b"\r\n")

    def test_a_name_beyond_gbk_is_stored_played_and_deleted(self):
        """A file name GBK has no bytes for (Korean, an emoji) is kept in
        music.ini in escapes ("<U+AC00>"): listed, played and deleted like any."""
        korean = shutil.copy(self.high, os.path.join(self.fixtures, "가😀.mp3"))
        self.launch()
        self.add(korean)
        self.wait_for_items([program_text("가😀")])
        self.assertEqual(self.read_ini(), HEADER + b"=".join(self.entry("가😀", korean)) + b"\r\n")
        with Recorder() as recorder:
            self.click_item(0, count=2)
            recorder.wait_for_tone(1760, 0.4)
        self.click_item(0)
        self.click("删除")
        self.wait_for_items([], "the list after Delete")
        self.assertEqual(self.read_ini(), HEADER)

    def test_a_list_written_under_one_code_page_is_read_the_same_under_another(self):
        """What the program writes on this system a copy on a system of
        another code page lists, plays and deletes the same: one of code page
        936, or, where this is 936, one of 1252."""
        other = "en_US.UTF-8" if LOCALE.startswith("zh_") else CHINESE_LOCALE
        korean = shutil.copy(self.high, os.path.join(self.fixtures, "가.mp3"))
        program = self.launch()
        self.add(korean)
        self.add(self.chinese)
        self.wait_for_items([program_text("가"), program_text("運")])
        program.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.assertEqual(self.read_ini(), HEADER + b"=".join(self.entry("가", korean)) + b"\r\n" +
                         b"=".join(self.entry("運", self.chinese)) + b"\r\n")

        elsewhere = Program(own_dist(), other)
        self.programs.append(elsewhere)
        elsewhere.start()
        show_music_panel(elsewhere, self.inspector)
        self.wait_for_items([program_text("가"), program_text("運")])
        with Recorder() as recorder:
            self.click_item(0, count=2)
            recorder.wait_for_tone(1760, 0.4)
        self.click_item(1)
        self.click("删除")
        self.wait_for_items([program_text("가")], "the list after Delete")
        self.assertEqual(self.read_ini(), HEADER + b"=".join(self.entry("가", korean)) + b"\r\n")

    def test_a_list_saved_as_unicode_by_a_text_editor_keeps_its_form(self):
        """A text editor may save music.ini as UTF-16 or as UTF-8 with a
        byte-order mark: an Add writes into it in that form, and a Delete of
        that entry leaves it as it was."""
        for encoding, mark in (("utf-16-le", b"\xff\xfe"), ("utf-8", b"\xef\xbb\xbf")):
            with self.subTest(encoding=encoding):
                lines = "[音乐]\r\n低=" + windows_path(self.low) + "\r\n"
                original = mark + lines.encode(encoding)
                with open(self.ini, "wb") as f:
                    f.write(original)
                program = self.launch()
                self.wait_for_items([program_text("低")])
                self.add(self.wave)
                self.wait_for_items([program_text("低"), b"intro"])
                self.wait_for_ini(mark + (lines + "intro=" + windows_path(self.wave) + "\r\n").encode(encoding))
                self.click_item(1)
                self.click("删除")
                self.wait_for_items([program_text("低")], "the list after Delete")
                self.assertEqual(self.read_ini(), original)
                program.key("Escape")
                self.assertEqual(program.wait(), 0)

    def test_after_a_restart_the_list_comes_back_in_file_order(self):
        with open(self.ini, "wb") as f:
            f.write(HEADER + b"b=C:\\b.mp3\r\na=C:\\a.mp3\r\n=C:\\x.mp3\r\nc=\r\nd=e=f\r\n\r\n" + program_text("運=D:\\運.mp3") + b"\r\n")
        expected = [b"b", b"a", b"", b"d", program_text("運")]
        program = self.launch()
        self.assertEqual(self.inspector.items(), expected, "the list is filled before the window shows")
        program.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.launch()
        self.assertEqual(self.inspector.items(), expected)

    def test_a_double_click_plays_the_entry_and_cuts_off_the_sound_before(self):
        self.write_ini(self.entry("low", self.low), self.entry("high", self.high))
        self.launch()
        self.wait_for_items([b"low", b"high"])
        with Recorder() as recorder:
            self.click_item(0, count=2)
            recorder.wait_for_tone(440, 0.5)
            self.click_item(1, count=2)
            recorder.wait_for_tone(1760, 0.55)
        samples = recorder.samples()
        frames = len(samples) // 2
        window = RATE // 20  # 50 ms
        powers = [(tone_power(samples, 440, start, window), tone_power(samples, 1760, start, window))
                  for start in range(0, frames - window, window)]
        loud = max(max(p) for p in powers)
        low_windows = [i for i, (low, high) in enumerate(powers) if low > loud / 10]
        high_windows = [i for i, (low, high) in enumerate(powers) if high > loud / 10]
        self.assertTrue(low_windows, "the first entry was not heard")
        self.assertTrue(high_windows, "the second entry was not heard")
        self.assertLess(max(low_windows), min(high_windows) + 1,
                        "the first entry went on after the second started")
        self.assertLess(len(low_windows) * 0.05, 2.5, "the 3 s tone was not cut off")
        self.assertGreater(len(high_windows) * 0.05, 0.4, "the second entry did not play to its end")

    def test_closing_while_an_entry_plays_stops_the_sound(self):
        self.write_ini(self.entry("low", self.low))
        program = self.launch()
        self.wait_for_items([b"low"])
        with Recorder() as recorder:
            self.click_item(0, count=2)
            recorder.wait_for_tone(440, 0.5)
            program.key("Escape")
            self.assertEqual(program.wait(), 0)
            # Whatever was still on its way through the sound server has
            # arrived once the recorder has taken in another second.
            recorder.wait_for_more(1.0)
        heard = Recorder.loud_seconds(recorder.samples())
        self.assertGreater(heard, 0.4, "the entry did not play")
        self.assertLess(heard, 2.5, "the 3 s tone went on after the program closed")


if __name__ == "__main__":
    unittest.main()
