"""The window of a system in another language: under code page 1252 every
text of the window (the title the skin draws, every caption, label and list
entry) is drawn as under code page 936, compared as pictures
(caption_pictures.py). Both pictures are kept beside the build's dist
folder, window-936.png and window-1252.png, to look at."""
import os
import statistics
import time
import unittest

from caption_pictures import GrayPicture, is_blank, likeness
from harness import (CHINESE_LOCALE, DIST, Inspector, Program, ProgramTestCase, app_data_folder, from_program_text,
                     own_dist, program_text, show_music_panel, wait_until)

OTHER_LOCALE = "en_US.UTF-8"  # code page 1252
ENTRY = "运动员进行曲"


class WindowUnderAnotherCodePageTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.ini = os.path.join(app_data_folder(), "music.ini")
        with open(self.ini, "wb") as f:
            f.write(program_text(f"[音乐]\r\n{ENTRY}=C:\\{ENTRY}.mp3\r\n"))
        self.addCleanup(os.unlink, self.ini)

    def picture(self, locale):
        """The wide window under locale, once what it shows has settled, with
        the areas that hold its texts, each relative to the window: the
        title, and every visible control with a caption or entries."""
        program = Program(own_dist(), locale)
        self.programs.append(program)
        program.start()
        inspector = Inspector()
        show_music_panel(program, inspector)
        wait_until(lambda: inspector.items() == [program_text(ENTRY)], what="the list entry")
        picture = self._settled(program.window, os.path.join(os.path.dirname(DIST), f"window-{locale[:5]}.png"))
        rows = inspector.controls()
        _, _, left, top, width, height, _ = rows[0]
        banner = next(row for row in rows[1:] if row[0].lower() == "static" and row[4:6] == (520, 88))
        areas = {"title": (24, 3, width - 24 - 80, banner[3] - top - 5)}
        for cls, caption, x, y, w, h, visible in rows[1:]:
            inside = x + w <= left + width and y + h <= top + height
            if visible and inside and (caption or cls.lower() == "listbox"):
                areas[(cls, caption, x - left, y - top)] = (x - left + 2, y - top + 2, w - 4, h - 4)
        program.key("Escape")
        self.assertEqual(program.wait(), 0)
        return picture, areas

    @staticmethod
    def _settled(window, save_as):
        """A picture of the window once two taken a moment apart agree."""
        previous = GrayPicture(window)
        deadline = time.monotonic() + 30
        while True:
            time.sleep(0.5)
            current = GrayPicture(window)
            if current.pixels == previous.pixels or time.monotonic() > deadline:
                return GrayPicture(window, save_as=save_as)
            previous = current

    def test_every_text_is_drawn_as_on_a_chinese_system(self):
        chinese, chinese_areas = self.picture(CHINESE_LOCALE)
        other, other_areas = self.picture(OTHER_LOCALE)
        self.assertEqual(sorted(other_areas, key=str), sorted(chinese_areas, key=str),
                         "the same controls with the same captions in the same places")
        # The labels behind the banner are drawn on neither system.
        names = [name for name in sorted(chinese_areas, key=str)
                 if not (is_blank(chinese.ink(*chinese_areas[name])) and is_blank(other.ink(*other_areas[name])))]
        self.assertGreater(len(names), 55)
        own, next_one, unlike = [], [], []
        for i, name in enumerate(names):
            drawn = other.ink(*other_areas[name])
            own.append(likeness(chinese.ink(*chinese_areas[name]), drawn))
            next_one.append(likeness(chinese.ink(*chinese_areas[names[(i + 1) % len(names)]]), drawn))
            if own[-1] < 0.4:
                unlike.append((name if isinstance(name, str) else from_program_text(name[1]), round(own[-1], 2)))
        summary = f"likeness to its own drawing {statistics.mean(own):.2f} on average, at least {min(own):.2f}; " \
                  f"to the next text's {statistics.mean(next_one):.2f}"
        self.assertEqual(unlike, [], f"texts drawn otherwise than on a Chinese system ({summary})")
        # Each text resembles its own drawing clearly more than another text's.
        self.assertGreater(statistics.mean(own) - statistics.mean(next_one), 0.1, summary)
        print(summary)


if __name__ == "__main__":
    unittest.main()
