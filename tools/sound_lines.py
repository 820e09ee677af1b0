"""Every line that the board's sounds speak, with the espeak-ng voice that
says it: (text, voice). Mandarin goes through the voice that speaks Chinese
characters with Mandarin phonemes; the test of the sound set checks that no
line switches to another language on the way."""
from sound_tools import ENGLISH, MANDARIN

HOTLINE = ("您好，这里是精神病热线。想开了请按一，想不开请按二，没病请挂机。", MANDARIN + "+f3")
BE_DECENT = ("做人要厚道点。", MANDARIN)
COPYRIGHT = ("舞台音效板，版权所有。", MANDARIN)
CHILD_SHOUT = ("妈妈！快来呀！", MANDARIN + "+f5")
# How the child shouts it, not reads it: 妈 called up high, the second 妈 let
# fall, 快 started high, 来 flung up, 呀 let go. Each part with its pitch
# against the voice's (and "x-high": its own tone drawn wide).
CHILD_SHOUT_PARTS = [("妈", "+80%", None), ("妈！", "-40%", None), ("快", "+90%", "x-high"), ("来", "+40%", "x-high"),
                     ("呀！", "-10%", None)]
SCORN = ("切！", MANDARIN)
SHOUTS = [("嘿！", MANDARIN), ("住手！", MANDARIN + "+m3"), ("啊！", MANDARIN), ("打他！", MANDARIN + "+m3")]
COUNTING = ("one, two, three, four, five.", ENGLISH)

ALL = [HOTLINE, BE_DECENT, COPYRIGHT, CHILD_SHOUT, SCORN, *SHOUTS, COUNTING]


def intoned(parts):
    """SSML that says the parts (text, pitch, range or None) one after the
    other, each at its own pitch."""
    said = []
    for text, pitch, wide in parts:
        tone = f' range="{wide}"' if wide else ""
        said.append(f'<prosody pitch="{pitch}"{tone}>{text}</prosody>')
    return "<speak>" + "".join(said) + "</speak>"
