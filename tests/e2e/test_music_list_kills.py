"""music.ini when the program is ended while Add stores an entry in a list of
2,000: it must hold the list as it was or the list with the entry, byte for
byte as the profile service writes it, never an emptied or cut list. Where
the folder takes no new files the list is written in place, and a copy ended
while it stores or deletes must leave every entry the change keeps.

The storing copy (storing_copy.exe: the program's own store, as Add calls it)
runs with a file-event hook (storing_copy/write_hook.c) that ends it with
SIGKILL at its Nth write into the list file's folder, before that write:
at every one of them in turn, the first being the profile service's first
write after it has truncated the file it writes, and again until a copy gets
through, which removes the temporary files that the ended ones left.
Linux paths are used here, and the Windows path Z:... for the copy."""
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import program_text, windows_path

ENTRIES = 2000
ROUNDS = 5
NAME, PATH = "新歌 added", "D:\\新歌\\new song.mp3"
HERE = os.path.dirname(os.path.abspath(__file__))


def music_list(entries):
    lines = "".join(f"entry{i:04d}=D:\\Music\\Album {i // 12:03d}\\entry{i:04d}.mp3\r\n" for i in range(entries))
    return program_text("[音乐]\r\n" + lines)


class KilledWhileStoringTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.copy = os.environ.get("SOUNDBOARD_STORING_COPY", "")
        cls.scratch = tempfile.mkdtemp(prefix="soundboard-kills-")
        cls.hook = os.path.join(cls.scratch, "write_hook.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-O1", "-o", cls.hook, os.path.join(HERE, "storing_copy", "write_hook.c"),
                        "-ldl"], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        if not os.path.isfile(self.copy):
            self.fail(f"SOUNDBOARD_STORING_COPY does not name storing_copy.exe: {self.copy!r}")
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="soundboard-kills-list-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.ini = os.path.join(self.folder, "music.ini")

    def change(self, ini, mode, *args, kill_at=None):
        """Runs the storing copy over ini (mode: [] to store, ["--delete"] or
        ["--service"]); with kill_at it is ended at that write. True when it
        got through."""
        env = dict(os.environ)
        if kill_at is not None:
            env.update(LD_PRELOAD=self.hook, KILL_FOLDER=os.path.dirname(ini), KILL_AT=str(kill_at))
        done = subprocess.run(["wine", self.copy, *mode, windows_path(ini), *args], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        return done.returncode == 0

    def store(self, ini, *, kill_at=None):
        return self.change(ini, [], NAME, PATH, kill_at=kill_at)

    def put(self, content):
        with open(self.ini, "wb") as f:
            f.write(content)

    def read(self):
        with open(self.ini, "rb") as f:
            return f.read()

    def test_a_copy_ended_at_any_write_leaves_the_list_before_or_after(self):
        before = music_list(ENTRIES)
        # What the profile service itself makes of the list with the entry.
        expected = os.path.join(self.scratch, "music.ini")
        with open(expected, "wb") as f:
            f.write(before)
        self.assertTrue(self.change(expected, ["--service"], NAME, PATH))
        with open(expected, "rb") as f:
            after = f.read()
        self.assertNotEqual(after, before)

        left = {"before": 0, "after": 0}
        trials = 0
        for _ in range(ROUNDS):
            kill_at = 1
            while True:
                self.put(before)
                got_through = self.store(self.ini, kill_at=kill_at)
                content = self.read()
                if got_through:
                    self.assertEqual(content, after, "a copy that got through stored the entry otherwise")
                    # It removed what the copies ended before it left.
                    self.assertEqual(os.listdir(self.folder), ["music.ini"])
                    break
                trials += 1
                if content == before:
                    left["before"] += 1
                elif content == after:
                    left["after"] += 1
                else:
                    self.fail(f"ended at its write {kill_at}, the copy left a list of {len(content)} bytes "
                              f"({len(before)} before, {len(after)} after)")
                kill_at += 1
                self.assertLess(kill_at, 200, "the copy never got through")
        print(f"\n{trials} copies ended while storing: {left['before']} left the list as it was, "
              f"{left['after']} with the entry")
        self.assertGreater(trials, 0, "no copy was ended while it wrote")


    def test_in_place_a_copy_ended_at_any_write_keeps_every_entry(self):
        """The folder made so that no file can be made in it (chattr +i: even
        root, as the tests run, is held to it) while music.ini stays writable:
        Add and Delete write the list in place. Ended at each of their writes
        in turn, a copy leaves every entry the change keeps (at most the one
        line where the new content meets the old damaged), never an empty
        file; one that gets through leaves what the change makes."""
        before = music_list(ENTRIES)
        lines = before.split(b"\r\n")[1:-1]
        deleted = lines[ENTRIES // 2]
        added = program_text(f"{NAME}={PATH}")
        self.put(before)
        locked = subprocess.run(["chattr", "+i", self.folder], capture_output=True, text=True)
        if locked.returncode != 0:
            self.skipTest(f"this file system cannot keep new files out of a folder: {locked.stderr.strip()}")
        self.addCleanup(subprocess.run, ["chattr", "-i", self.folder], check=True)
        changes = (
            ("store", [], [NAME, PATH], lines, before + added + b"\r\n"),
            ("delete", ["--delete"], [deleted.split(b"=")[0].decode("ascii")], [l for l in lines if l != deleted],
             before.replace(deleted + b"\r\n", b"")),
        )
        for what, mode, args, kept, after in changes:
            with self.subTest(what):
                kill_at = 1
                while True:
                    self.put(before)
                    got_through = self.change(self.ini, mode, *args, kill_at=kill_at)
                    content = self.read()
                    if got_through:
                        self.assertEqual(content, after, f"a copy that got through left the list otherwise ({what})")
                        break
                    self.assert_keeps(content, kept, known=set(lines) | {added, program_text("[音乐]")},
                                      what=f"{what} ended at its write {kill_at}")
                    kill_at += 1
                    self.assertLess(kill_at, 50, "the copy never got through")
                self.assertGreater(kill_at, 1, f"no copy was ended while it wrote ({what})")
                self.assertEqual(os.listdir(self.folder), ["music.ini"])

    def assert_keeps(self, content, kept, known, what):
        self.assertTrue(content, f"{what}: an empty list file")
        present = content.split(b"\r\n")
        damaged = [line for line in present if line and line not in known]
        missing = [line for line in kept if line not in set(present)]
        self.assertLessEqual(len(damaged), 1, f"{what}: more than the one line at the seam damaged: {damaged[:3]}")
        self.assertLessEqual(len(missing), len(damaged), f"{what}: entries lost: {missing[:3]}")


if __name__ == "__main__":
    unittest.main()
