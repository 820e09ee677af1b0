"""The words of the board's sounds are said in their own language: every line
the sound generator speaks, run through espeak-ng with its voice, stays in
that voice's language from its first phoneme to its last. espeak-ng marks a
switch to another language in its phonemes as "(en)", "(cmn)" and the like;
its plain "cmn" voice, for one, reads Chinese characters as pinyin with the
tone numbers said in English. The line the child shouts part by part says the
same phonemes as the line read whole.

    python3 spoken_lines_test.py
"""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))

import sound_lines  # noqa: E402

SWITCH = re.compile(r"\([a-z]{2,3}(?:-[a-z]+)*\)")


def phonemes(text, voice, ssml=False):
    done = subprocess.run(["espeak-ng", *(["-m"] if ssml else []), "-v", voice, "-x", "-q", text],
                          check=True, capture_output=True, text=True)
    return done.stdout.strip()


def sounds(said):
    """The phonemes alone, without espeak-ng's pause marks and line breaks."""
    return said.replace("_|", "").split()


class SpokenLines(unittest.TestCase):
    def test_every_line_stays_in_its_voice_s_language(self):
        for text, voice in sound_lines.ALL:
            with self.subTest(text=text, voice=voice):
                said = phonemes(text, voice)
                self.assertTrue(said, "espeak-ng said nothing")
                self.assertIsNone(SWITCH.search(said), f"switches language: {said}")

    def test_the_child_shouts_its_line_part_by_part_with_the_same_words(self):
        # Said part by part, each at a pitch of its own, the line keeps its
        # characters and every phoneme and tone of the line read whole.
        text, voice = sound_lines.CHILD_SHOUT
        self.assertEqual("".join(part for part, _, _ in sound_lines.CHILD_SHOUT_PARTS), text)
        shouted = phonemes(sound_lines.intoned(sound_lines.CHILD_SHOUT_PARTS), voice, ssml=True)
        self.assertIsNone(SWITCH.search(shouted), shouted)
        self.assertEqual(sounds(shouted), sounds(phonemes(text, voice)))

    def test_a_voice_that_reads_mandarin_as_english_is_caught(self):
        said = phonemes(sound_lines.COPYRIGHT[0], "cmn")
        self.assertIsNotNone(SWITCH.search(said), said)


if __name__ == "__main__":
    unittest.main()
