"""Every line that the board's sounds speak, with the espeak-ng voice that
says it: (text, voice). Mandarin goes through the voice that speaks Chinese
characters with Mandarin phonemes; the test of the sound set checks that no
line switches to another language on the way."""
from sound_tools import ENGLISH, MANDARIN

HOTLINE = ("您好，这里是精神病热线。想开了请按一，想不开请按二，没病请挂机。", MANDARIN + "+f3")
BE_DECENT = ("做人要厚道点。", MANDARIN)
COPYRIGHT = ("舞台音效板，版权所有。", MANDARIN)
CHILD_SHOUT = ("妈妈！快来呀！", MANDARIN + "+f5")
SCORN = ("切！", MANDARIN)
SHOUTS = [("嘿！", MANDARIN), ("住手！", MANDARIN + "+m3"), ("啊！", MANDARIN), ("打他！", MANDARIN + "+m3")]
COUNTING = ("one, two, three, four, five.", ENGLISH)

ALL = [HOTLINE, BE_DECENT, COPYRIGHT, CHILD_SHOUT, SCORN, *SHOUTS, COUNTING]
