"""Libraries planted beside the program under the names of system libraries
(the desktop compositor, the audio-thread priority service, the codec
manager), each leaving a marker file when it is loaded: none is loaded, a
cell plays, and the program ends with exit code 0. The program loads every
system library from the system folder only."""
import os
import shutil
import unittest

from harness import Inspector, ProgramTestCase, Recorder, click_at, copy_dist, make_tone
from test_board import CELL_FILES, cell_centre, client_origin

PLANTED = ["dwmapi.dll", "avrt.dll", "msacm32.dll"]
TONE = 1500


class PlantedLibrariesTest(ProgramTestCase):
    def test_system_libraries_beside_the_program_are_never_loaded(self):
        folder = copy_dist("planted")
        self.addCleanup(shutil.rmtree, os.path.dirname(folder), ignore_errors=True)
        source = os.environ["SOUNDBOARD_PLANTED_LIBRARIES"]
        for name in PLANTED:
            shutil.copyfile(os.path.join(source, name), os.path.join(folder, name))
        make_tone(os.path.join(folder, CELL_FILES[0]), TONE, 3.0)

        program = self.launch(folder)
        inspector = Inspector()
        origin = client_origin(inspector)
        with Recorder() as recorder:
            mark = recorder.frames()
            click_at(*cell_centre(origin, 0))
            recorder.wait_for_tone(TONE, 0.3, start=mark)
        program.key("Escape")
        self.assertEqual(program.wait(), 0)
        loaded = [name for name in PLANTED if os.path.exists(os.path.join(folder, name + ".loaded"))]
        self.assertEqual(loaded, [], "planted libraries that were loaded")


if __name__ == "__main__":
    unittest.main()
