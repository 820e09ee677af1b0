"""The vendor's links through the real window and Wine's own browser launcher,
pointed at a script that writes down every link it is asked to open."""
import os
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

from harness import (Inspector, ProgramTestCase, click_at, mouse_location, show_music_panel, visible_windows,
                     wait_until, xdotool)

SHOP_LINK = "http://shop.example.com/"
SITE_LINK = "http://example.com/"
BROWSER_KEY = r"HKCU\Software\Wine\WineBrowser"
# How long a press or release that opens nothing is watched: the shell takes
# well under a second to reach the browser launcher here.
QUIET_SECONDS = 2.0


class LinksTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="soundboard-links-")
        cls.log = os.path.join(cls.folder, "opened.txt")
        script = os.path.join(cls.folder, "browser.sh")
        with open(script, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{cls.log}"\n')
        os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR)
        # Wine's browser launcher runs the first program of this list that it
        # can start; the key lives in the end-to-end tests' own prefix.
        subprocess.run(["wine", "reg", "add", BROWSER_KEY, "/v", "Browsers", "/d", script, "/f"],
                       check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wine", "reg", "delete", BROWSER_KEY, "/v", "Browsers", "/f"], capture_output=True)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        super().setUp()
        self.inspector = Inspector()
        self.others = []

    def tearDown(self):
        for other in self.others:
            if other.poll() is None:
                other.kill()
                other.wait(timeout=10)
        super().tearDown()

    def opened(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().splitlines()

    def wait_opened(self, expected):
        wait_until(lambda: self.opened() == expected, what=f"links opened {expected!r}")

    def assert_quiet(self, expected, what):
        """Nothing more is opened for a while."""
        time.sleep(QUIET_SECONDS)
        self.assertEqual(self.opened(), expected, what)

    def at_client(self, x, y):
        banner = next(row for row in self.inspector.controls()[1:]
                      if row[0].lower() == "static" and row[4:6] == (520, 88))
        return banner[2] + x, banner[3] + y

    def press_and_release(self, point, opened_at_press, opened_at_release):
        """Holds the left button at point, then lets it go, checking the links
        opened by the press (while it is held) and by the release."""
        expected = self.opened()
        xdotool("mousemove", *point)
        wait_until(lambda: mouse_location() == point, timeout=10, what=f"the pointer at {point}")
        xdotool("mousedown", 1)
        try:
            expected = expected + opened_at_press
            if opened_at_press:
                self.wait_opened(expected)
            self.assert_quiet(expected, f"press at {point} while held")
        finally:
            xdotool("mouseup", 1)
        expected = expected + opened_at_release
        self.wait_opened(expected)
        self.assert_quiet(expected, f"release at {point}")

    def double_click(self, point, opened):
        expected = self.opened() + opened
        click_at(*point, count=2)
        self.wait_opened(expected)
        self.assert_quiet(expected, f"double click at {point}")

    def test_the_banner_press_opens_the_shop_and_the_hint_label_release_the_site(self):
        program = self.launch()
        show_music_panel(program, self.inspector)
        label = self.inspector.control_centre("双击文件名字播放")

        with self.subTest("the banner"):
            self.press_and_release(self.at_client(200, 30), [SHOP_LINK], [])
        for x, y in ((10, 64), (300, 75), (450, 80), (519, 87)):  # where the labels of page 首页 lie hidden
            with self.subTest("the banner over the tab control", x=x, y=y):
                self.press_and_release(self.at_client(x, y), [SHOP_LINK], [])
        with self.subTest("a double click on the banner"):
            self.double_click(self.at_client(100, 40), [SHOP_LINK])
        with self.subTest("the hint label"):
            self.press_and_release(label, [], [SITE_LINK])
        with self.subTest("a double click on the hint label"):
            self.double_click(label, [SITE_LINK, SITE_LINK])
        for caption in ("舞台音效板 example.com", "自定义添加MP3格式的文件"):
            with self.subTest("no link", label=caption):
                self.press_and_release(self.inspector.control_centre(caption), [], [])
        with self.subTest("a window titled Microsoft Internet Explorer"):
            self.others.append(subprocess.Popen(
                ["wine", os.environ["SOUNDBOARD_OTHER_WINDOW"], "Microsoft Internet Explorer", "1000", "800",
                 "200", "150"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_until(lambda: visible_windows("Microsoft Internet Explorer"), what="the browser-titled window")
            self.press_and_release(self.at_client(200, 30), [SHOP_LINK], [])
            self.press_and_release(label, [], [SITE_LINK])
        self.assertTrue(program.running())


if __name__ == "__main__":
    unittest.main()
