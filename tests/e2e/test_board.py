"""The sound board through the real window: every cell plays the file of its
own name beside the program, 暂停 pauses, a new sound cuts off the one before,
and files that are missing or no sound are silent.

One start of the program serves every case: each case leaves the files as it
found them, and every sound it waits for is told apart by its frequency."""
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import (RATE, Inspector, Program, ProgramTestCase, Recorder, app_data_folder, click_at, copy_dist, program_text,
                     make_tone, show_music_panel, wait_until, windows_path)

# The board's 49 cells, row by row: the file each plays, or None for 暂停,
# 置顶 and 取消置顶. Written out apart from the program's own table.
CELL_FILES = [
    "手枪声音.mp3", "尖叫声.mp3", "女人呻吟声.mp3", "亲嘴声(敷衍).mp3", "亲嘴声(女).mp3", "乌鸦飞过.mp3", "群众笑声.mp3",
    "群斗剑击.mp3", "轻微掌声.mp3", "敲钟声.mp3", "敲锣声音.mp3", "男人咳嗽声.mp3", "开枪.mp3", "救护车.mp3",
    "精神病热线.mp3", "贱笑.mp3", "激烈掌声.mp3", "鬼叫声(男).mp3", "鼓声.mp3", "狗叫.mp3", "给枪上膛.mp3",
    "非诚勿扰亮灯.mp3", "打架现场声音.mp3", "打呼噜.mp3", "鞭打男人.mp3", "婴儿笑声.mp3", "直升飞机.mp3", "Dorvik笑声.mp3",
    "搓碟.mp3", "做人要厚道点.mp3", "砸玻璃声音.mp3", "英文正数.mp3", "鄙视声音.mp3", "打饱嗝声.mp3", "欢呼掌声.mp3",
    "哈欠声.mp3", "鬼叫声(女).mp3", "机枪扫射.mp3", "新闻联播.mp3", "心跳声.mp3", "邪恶的笑.mp3", "恐怖笛声.mp3",
    "小孩叫声.mp3", "小孩哭声.mp3", "惊呼声.mp3", "版权.mp3", None, None, None,
]
PLAY_CELLS = [index for index, name in enumerate(CELL_FILES) if name]
PAUSE_CELL = 6 * 7 + 4  # 按钮4 "暂停"

# Each play cell's tone: 60 Hz apart, well told apart in 50 ms windows.
TONE_SECONDS = 4.0
COPYRIGHT = CELL_FILES.index("版权.mp3")
SECOND_PART = 3500  # 版权.mp3 goes on at this frequency after half a second
ENTRY_TONE = 3700   # the music-list entry
REPLACED_TONE = 3900


def cell_tone(index):
    return 400 + 60 * PLAY_CELLS.index(index)


def cell_centre(origin, index):
    """Screen point at the middle of a cell: the tab control lies 64 below the
    client area's top, and its cells on a 72 x 40 grid from (8, 40)."""
    row, column = divmod(index, 7)
    return origin[0] + 8 + 72 * column + 32, origin[1] + 64 + 40 + 40 * row + 16


def client_origin(inspector):
    """Screen point of the client area's top-left corner: where the banner lies."""
    banner = next(row for row in inspector.controls()[1:]
                  if row[0].lower() == "static" and row[4:6] == (520, 88))
    return banner[2], banner[3]


class SoundBoardTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        # Class cleanups run even when this set-up fails half-way.
        cls.folder = copy_dist("board")
        cls.addClassCleanup(shutil.rmtree, os.path.dirname(cls.folder), ignore_errors=True)
        for index in PLAY_CELLS:
            make_tone(os.path.join(cls.folder, CELL_FILES[index]), cell_tone(index), TONE_SECONDS)
        # 版权 begins with its own tone and goes on at another: a restart shows
        # as its own tone heard again.
        cls.make_two_part(os.path.join(cls.folder, CELL_FILES[COPYRIGHT]), cell_tone(COPYRIGHT), SECOND_PART)
        cls.fixtures = tempfile.mkdtemp(prefix="soundboard-board-")
        cls.addClassCleanup(shutil.rmtree, cls.fixtures, ignore_errors=True)
        entry = make_tone(os.path.join(cls.fixtures, "entry.mp3"), ENTRY_TONE, TONE_SECONDS)
        cls.ini = os.path.join(app_data_folder(), "music.ini")
        with open(cls.ini, "wb") as f:
            f.write(program_text("[音乐]\r\nentry=") + program_text(windows_path(entry)) + b"\r\n")
        cls.addClassCleanup(os.unlink, cls.ini)
        cls.inspector = Inspector()
        cls.program = Program(cls.folder)
        cls.addClassCleanup(cls.program.stop)
        cls.program.start()
        show_music_panel(cls.program, cls.inspector)
        cls.origin = client_origin(cls.inspector)

    @staticmethod
    def make_two_part(path, first, second):
        parts = tempfile.mkdtemp(prefix="soundboard-parts-")
        a = make_tone(os.path.join(parts, "a.wav"), first, 0.5, kind="wav")
        b = make_tone(os.path.join(parts, "b.wav"), second, 3.0, kind="wav")
        joined = os.path.join(parts, "joined.wav")
        subprocess.run(["sox", a, b, joined], check=True)
        subprocess.run(["lame", "--quiet", "-b", "128", joined, path], check=True)
        shutil.rmtree(parts)

    def setUp(self):
        super().setUp()
        self.assertTrue(self.program.running(), "the program ended during an earlier case")

    def click_cell(self, index, count=1):
        click_at(*cell_centre(self.origin, index), count=count)

    def play(self, recorder, index):
        """Clicks the cell and waits until its tone sounds; returns where it began."""
        mark = recorder.frames()
        self.click_cell(index)
        return recorder.wait_for_tone(cell_tone(index), 0.2, start=mark)

    def play_entry(self, recorder):
        _, items = self.inspector.list_box()
        left, top, right, bottom = items[0][1]
        mark = recorder.frames()
        click_at((left + right) // 2, (top + bottom) // 2, count=2)
        return recorder.wait_for_tone(ENTRY_TONE, 0.2, start=mark)

    def assert_cut_off(self, recorder, frequency, after, what, seconds=0.45):
        """Once the next sound has begun at frame after, frequency is heard no
        more: not in the seconds after it, from 100 ms on (the windows around
        the cut may hold both)."""
        end = after + int(seconds * RATE)
        wait_until(lambda: recorder.frames() >= end, what=f"{seconds} s of recording after the cut")
        heard = recorder.tone_seconds(frequency, after + RATE // 10, end)
        self.assertEqual(heard, 0, f"{what} still sounded {heard:.2f} s after the next sound began")

    def test_every_play_cell_sounds_its_own_file(self):
        with Recorder() as recorder:
            for index in PLAY_CELLS:
                with self.subTest(file=CELL_FILES[index]):
                    self.play(recorder, index)

    def test_a_cell_cuts_off_the_sound_of_another_cell_and_of_a_list_entry(self):
        first, second = PLAY_CELLS[3], PLAY_CELLS[21]
        with Recorder() as recorder:
            self.play(recorder, first)
            began = self.play(recorder, second)
            self.assert_cut_off(recorder, cell_tone(first), began, "the first cell")

            self.play_entry(recorder)
            began = self.play(recorder, first)
            self.assert_cut_off(recorder, ENTRY_TONE, began, "the list entry")

    def test_a_second_click_on_a_sounding_cell_starts_it_again_from_the_beginning(self):
        with Recorder() as recorder:
            self.play(recorder, COPYRIGHT)
            mark = recorder.frames()
            recorder.wait_for_tone(SECOND_PART, 0.2, start=mark)  # well past its beginning
            again = self.play(recorder, COPYRIGHT)
            self.assert_cut_off(recorder, SECOND_PART, again, "the first playing")
            recorder.wait_for_tone(SECOND_PART, 0.2, start=again)

            # Two quick clicks: the sound starts from its beginning.
            mark = recorder.frames()
            self.click_cell(COPYRIGHT, count=2)
            began = recorder.wait_for_tone(cell_tone(COPYRIGHT), 0.3, start=mark)
            recorder.wait_for_tone(SECOND_PART, 0.2, start=began)

    def test_pause_silences_a_cell_and_a_list_entry_until_the_next_sound(self):
        panel_pause = self.inspector.control_centre("暂停")  # 按钮15; 按钮4 is the cell
        for what, start_sound, pause in (
                ("a cell, paused by 按钮4", lambda r: self.play(r, PLAY_CELLS[5]),
                 lambda: self.click_cell(PAUSE_CELL)),
                ("a list entry, paused by 按钮15", self.play_entry, lambda: click_at(*panel_pause))):
            with self.subTest(what), Recorder() as recorder:
                start_sound(recorder)
                mark = recorder.frames()
                pause()
                recorder.wait_for_silence(1.0, start=mark)
                mark = recorder.frames()
                pause()  # a second pause changes nothing
                recorder.wait_for_more(1.0)
                self.assertEqual(recorder.tone_seconds(cell_tone(PLAY_CELLS[5]), mark, recorder.frames()), 0)
                self.assertEqual(recorder.tone_seconds(ENTRY_TONE, mark, recorder.frames()), 0)
                began = self.play(recorder, COPYRIGHT)
                recorder.wait_for_tone(SECOND_PART, 0.2, start=began)  # from its beginning on

    def test_a_file_replaced_while_the_program_runs_is_heard_anew(self):
        index = PLAY_CELLS[0]
        path = os.path.join(self.folder, CELL_FILES[index])
        saved = path + ".saved"
        shutil.copy(path, saved)
        try:
            with Recorder() as recorder:
                self.play(recorder, index)
                make_tone(path, REPLACED_TONE, TONE_SECONDS)
                mark = recorder.frames()
                self.click_cell(index)
                recorder.wait_for_tone(REPLACED_TONE, 0.3, start=mark)
        finally:
            os.replace(saved, path)

    def test_a_cell_whose_file_is_no_sound_is_silent_and_stops_the_sound_before(self):
        bad, before, after = PLAY_CELLS[1], PLAY_CELLS[2], PLAY_CELLS[4]
        path = os.path.join(self.folder, CELL_FILES[bad])
        saved = path + ".saved"
        os.rename(path, saved)

        def write(content):
            with open(path, "wb") as f:
                f.write(content)

        def truncated():
            with open(saved, "rb") as f:
                write(f.read(200))  # not one whole MP3 frame

        cases = {
            "missing": lambda: None,
            "empty": lambda: write(b""),
            "not audio": lambda: write(b"This is a text file, not a sound.\r\n" * 40),
            "truncated": truncated,
            "a folder": lambda: os.mkdir(path),
        }
        def clear():
            if os.path.isdir(path):
                os.rmdir(path)
            elif os.path.exists(path):
                os.unlink(path)

        try:
            for what, make in cases.items():
                with self.subTest(what), Recorder() as recorder:
                    try:
                        make()
                        self.play(recorder, before)
                        mark = recorder.frames()
                        self.click_cell(bad)
                        recorder.wait_for_silence(1.0, start=mark)
                        self.assertEqual(recorder.tone_seconds(cell_tone(bad), mark, recorder.frames()), 0)
                        self.play(recorder, after)
                        self.assertTrue(self.program.running())
                    finally:
                        clear()
        finally:
            os.replace(saved, path)


if __name__ == "__main__":
    unittest.main()
