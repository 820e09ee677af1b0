"""拉伸窗口, 置顶 and 取消置顶 through the real window: the widths one click
after another, and the always-on-top band against another program's window,
in the window system's stacking and in the pixels on the screen."""
import os
import re
import subprocess
import unittest

from harness import (Inspector, ProgramTestCase, WindowManager, click_at, program_text, screen_size, visible_windows,
                     wait_until)

DESIGN_WIDTH, HEIGHT = 722, 468
OTHER_TITLE = "Another program"
OTHER_FILL = (255, 0, 255)  # other_window's colour, found nowhere on the board


def screen_pixel(x, y):
    out = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    return tuple(int(v) for v in re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1]).groups())


class WindowToolsTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        manager = WindowManager("soundboard.exe", os.environ["SOUNDBOARD_OTHER_WINDOW"])
        cls.addClassCleanup(manager.close)

    def setUp(self):
        super().setUp()
        self.inspector = Inspector()
        self.other = None

    def tearDown(self):
        if self.other and self.other.poll() is None:
            self.other.kill()
            self.other.wait(timeout=10)
        super().tearDown()

    def click(self, caption):
        click_at(*self.inspector.control_centre(caption))

    def stack(self):
        return self.inspector.stack()

    def board_state(self):
        return next(row for row in self.stack() if row[0] == program_text("舞台音效板"))

    def board_is_above_other(self):
        titles = [row[0] for row in self.stack()]
        return titles.index(program_text("舞台音效板")) < titles.index(OTHER_TITLE.encode())

    def test_widths_one_click_after_another_keep_height_and_corner(self):
        program = self.launch()
        screen_width, screen_height = screen_size()
        left, top = (screen_width - DESIGN_WIDTH) // 2, (screen_height - HEIGHT) // 2
        list_box = next(row for row in self.inspector.controls() if row[0].lower() == "listbox")
        inside_list = (list_box[2] + 40, list_box[3] + 100)  # on the screen, where the list box lies

        for clicks, width in enumerate((521, 522, 725, 522)):
            with self.subTest(clicks=clicks):
                if clicks:
                    self.click("拉伸窗口")
                    wait_until(lambda: program.geometry().width == width, what=f"the window {width} wide")
                geometry = program.geometry()
                self.assertEqual((geometry.x, geometry.y, geometry.width, geometry.height),
                                 (left, top, width, HEIGHT))
                shown = screen_pixel(*inside_list)
                if width == 725:
                    self.assertEqual(shown, (255, 255, 255), "the list box is not in view")
                else:
                    self.assertNotEqual(shown, (255, 255, 255), "the list box shows beyond the window's edge")
        self.assertFalse(self.board_state()[1], "the width changed the always-on-top state")

    def test_pinned_the_board_stays_above_another_programs_window(self):
        program = self.launch()
        board = program.geometry()

        def assert_board_unmoved():
            self.assertEqual(vars(program.geometry()), vars(board))

        # Pinned on its own, right after the start.
        self.click("置顶")
        wait_until(lambda: self.board_state()[1], what="the board always on top")
        assert_board_unmoved()

        # Another program's window then opens over the board's upper right,
        # reaching beyond it, clear of the buttons clicked below.
        overlap = (board.x + board.width - 60, board.y + 150)
        self.other = subprocess.Popen(
            ["wine", os.environ["SOUNDBOARD_OTHER_WINDOW"], OTHER_TITLE, str(overlap[0] - 100),
             str(overlap[1] - 100), "400", "200"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: visible_windows(OTHER_TITLE), what="the other program's window")
        other_free = (overlap[0] + 200, overlap[1])  # a point of the other window off the board

        def activate_other():
            click_at(*other_free)
            wait_until(lambda: next(row for row in self.stack() if row[0] == OTHER_TITLE.encode())[2],
                       what="the other window active")
            wait_until(lambda: screen_pixel(*other_free) == OTHER_FILL, what="the other window drawn")

        for pin in range(2):  # pinning again changes nothing
            with self.subTest(pin=pin):
                activate_other()
                self.assertTrue(self.board_is_above_other(), "the activated window came above the pinned board")
                self.assertNotEqual(screen_pixel(*overlap), OTHER_FILL, "the activated window shows over the board")
                self.assertTrue(self.board_state()[1])
                assert_board_unmoved()
                self.click("置顶")
                wait_until(lambda: self.board_is_above_other(), what="the board above the other window")
                self.assertTrue(self.board_state()[1])
                self.assertNotEqual(screen_pixel(*overlap), OTHER_FILL, "the board is not shown on top")
                assert_board_unmoved()

        # A width change keeps the board pinned.
        self.click("拉伸窗口")
        wait_until(lambda: program.geometry().width == 522, what="the window 522 wide")
        self.assertTrue(self.board_state()[1], "the width change took the board out of the band")
        board = program.geometry()

        for unpin in range(2):  # unpinning an ordinary window changes nothing
            with self.subTest(unpin=unpin):
                self.click("取消置顶")
                wait_until(lambda: not self.board_state()[1], what="the board out of the band")
                assert_board_unmoved()
                activate_other()
                self.assertFalse(self.board_is_above_other(), "the unpinned board stayed above the active window")
                wait_until(lambda: screen_pixel(*overlap) == OTHER_FILL, what="the other window shown over the board")
                assert_board_unmoved()


if __name__ == "__main__":
    unittest.main()
