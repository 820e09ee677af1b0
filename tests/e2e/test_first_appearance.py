"""The window is complete in the first picture the user sees of it: the
banner, every cell of the board and the button below them already drawn in
the skin, with no black hole where a control has not been drawn yet and no
control in the system's own look, however slow the machine.

A window that paints itself control after control shows up whole on a fast,
idle machine and piecemeal on a busy one: Wine puts what has been painted on
the screen once painting has gone on for 50 ms. So the program starts here on
a machine made busy on purpose: its process is stopped again and again for a
moment, as other work would keep it waiting."""
import os
import signal
import subprocess
import tempfile
import threading
import time
import unittest

from first_frame import FirstFrameWatch
from harness import TITLE, Inspector, Program, ProgramTestCase, from_program_text, own_dist, program_text
from test_skin import near, skin_colours

BANNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "banner.jpg")
BANNER_SIZE = (520, 88)
# Share of a control's face that must show the skin's button face (or its
# hot face, under the pointer): the rest is its caption, its border and the
# lighter band across its top.
FACE_SHARE = 0.5
# Mean difference per colour channel allowed between the banner on the screen
# and the picture decoded here (two JPEG decoders round differently).
BANNER_TOLERANCE = 12


class Stalls(threading.Thread):
    """Stops the program's process for 60 ms in every 80 ms, from its start
    until the stalls end."""

    def __init__(self, program):
        super().__init__(daemon=True)
        self.program = program
        self.ending = threading.Event()

    def run(self):
        while self.program.process is None and not self.ending.is_set():
            time.sleep(0.001)
        pid = self.program.process.pid if self.program.process else None
        try:
            while pid and not self.ending.is_set():
                os.kill(pid, signal.SIGSTOP)
                time.sleep(0.06)
                os.kill(pid, signal.SIGCONT)
                time.sleep(0.02)
        except ProcessLookupError:
            pass

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.ending.set()
        self.join(timeout=10)
        if self.program.running():
            os.kill(self.program.process.pid, signal.SIGCONT)


def banner_pixels():
    """(red, green, blue) of the banner picture, row after row."""
    raw = subprocess.run(["convert", BANNER, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


class FirstAppearanceTest(ProgramTestCase):
    def first_picture(self):
        """The program started on a busy machine, and the first picture of its
        window that shows anything."""
        program = Program(own_dist())
        self.programs.append(program)
        with FirstFrameWatch(TITLE) as watch, Stalls(program):
            taken = {}
            # Watched from before the start on, so that the first picture cannot be missed.
            watcher = threading.Thread(target=lambda: taken.update(first=watch.first_picture(timeout=120)))
            watcher.start()
            program.start(timeout=120)
            watcher.join(timeout=150)
        self.assertIn("first", taken, "the window was mapped and showed something")
        window, picture = taken["first"]
        self.assertEqual(window, program.window)
        return program, picture

    def keep_for_a_look(self, picture):
        path = os.path.join(tempfile.gettempdir(), "soundboard-first-picture.ppm")
        picture.save_ppm(path)
        return path

    def test_every_control_in_view_is_drawn_in_the_skin_in_the_first_picture(self):
        program, picture = self.first_picture()
        colours = skin_colours(10)
        geometry = program.geometry()
        rows = Inspector().controls()[1:]

        def in_view(row):
            left, top = row[2] - geometry.x, row[3] - geometry.y
            return row[6] and left >= 0 and top >= 0 and left + row[4] <= picture.width and \
                top + row[5] <= picture.height

        buttons = [row for row in rows if row[0] == "Button" and in_view(row)]
        # The 49 cells of the board and 拉伸窗口; the music panel lies out of view.
        self.assertEqual(len(buttons), 50, [from_program_text(row[1]) for row in buttons])
        self.assertIn(program_text("拉伸窗口"), [row[1] for row in buttons])

        undrawn = []
        for row in buttons:
            left, top, width, height = row[2] - geometry.x, row[3] - geometry.y, row[4], row[5]
            # The lower three fifths, inside the border: the face, and the caption over it.
            face = [picture.at(x, y) for y in range(top + height * 2 // 5, top + height - 2)
                    for x in range(left + 2, left + width - 2)]
            share = sum(near(pixel, colours["button_face"], 12) or near(pixel, colours["button_hot"], 12)
                        for pixel in face) / len(face)
            if share < FACE_SHARE:
                undrawn.append((from_program_text(row[1]), f"{share:.0%} skin face",
                                picture.at(left + 4, top + height * 3 // 4)))

        banner = next(row for row in rows if row[0] == "Static" and (row[4], row[5]) == BANNER_SIZE)
        left, top = banner[2] - geometry.x, banner[3] - geometry.y
        expected = banner_pixels()
        width, height = BANNER_SIZE
        difference = sum(abs(a - b) for y in range(height) for x in range(width)
                         for a, b in zip(picture.at(left + x, top + y), expected[y * width + x]))
        mean = difference / (width * height * 3)
        if mean > BANNER_TOLERANCE:
            undrawn.append(("banner", f"differs by {mean:.0f} a channel", picture.at(left + 40, top + 40)))

        if undrawn:
            self.fail(f"{len(undrawn)} controls not drawn in the first picture ({self.keep_for_a_look(picture)}): "
                      + "; ".join(f"{name}: {what}, {pixel}" for name, what, pixel in undrawn))


if __name__ == "__main__":
    unittest.main()
