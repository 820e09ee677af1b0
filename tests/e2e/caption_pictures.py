"""Texts on the screen compared as pictures: a caption drawn by the program
under one system code page against the same caption drawn under another.

Under different code pages the system draws a caption in fonts of slightly
different sizes (an English system links the Chinese glyphs into its own user
interface font), so the pictures are never equal pixel for pixel. What stays
is the shape of the writing: each caption's ink, cut to its bounding box,
scaled onto the other's and softened by a pixel, correlates well with the
same text and poorly with another text, with boxes or with the code page's
own letters (as an A call shows GBK bytes under code page 1252).
"""
import subprocess


class GrayPicture:
    """A screenshot of one window, as 8-bit gray levels."""

    def __init__(self, window, save_as=None):
        png = subprocess.run(["import", "-window", str(window), "png:-"], check=True,
                             capture_output=True).stdout
        if save_as:
            with open(save_as, "wb") as f:
                f.write(png)
        size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=png, check=True,
                              capture_output=True).stdout.split()
        self.width, self.height = map(int, size)
        self.pixels = subprocess.run(["convert", "png:-", "-colorspace", "gray", "-depth", "8", "gray:-"],
                                     input=png, check=True, capture_output=True).stdout

    def ink(self, left, top, width, height):
        """The area's ink: how far each pixel's gray level lies from the
        area's middle one (its background), row by row: dark writing on a
        light face, or light writing on a dark caption bar."""
        rows = [[self.pixels[(top + y) * self.width + left + x] for x in range(width)] for y in range(height)]
        levels = sorted(v for row in rows for v in row)
        background = levels[len(levels) // 2]
        return [[abs(background - v) for v in row] for row in rows]


def _bounds(ink, threshold=60):
    points = [(x, y) for y, row in enumerate(ink) for x, v in enumerate(row) if v > threshold]
    if not points:
        return None
    return (min(x for x, _ in points), min(y for _, y in points),
            max(x for x, _ in points) + 1, max(y for _, y in points) + 1)


def _scaled(ink, bounds, width, height):
    """The ink within bounds, scaled bilinearly to width x height."""
    x0, y0, x1, y1 = bounds
    out = []
    for j in range(height):
        sy = y0 + (j + 0.5) * (y1 - y0) / height - 0.5
        ya = max(y0, min(y1 - 1, int(sy)))
        yb = min(y1 - 1, ya + 1)
        fy = min(1.0, max(0.0, sy - ya))
        row = []
        for i in range(width):
            sx = x0 + (i + 0.5) * (x1 - x0) / width - 0.5
            xa = max(x0, min(x1 - 1, int(sx)))
            xb = min(x1 - 1, xa + 1)
            fx = min(1.0, max(0.0, sx - xa))
            top = ink[ya][xa] * (1 - fx) + ink[ya][xb] * fx
            bottom = ink[yb][xa] * (1 - fx) + ink[yb][xb] * fx
            row.append(top * (1 - fy) + bottom * fy)
        out.append(row)
    return out


def _softened(ink):
    height, width = len(ink), len(ink[0])
    return [[sum(ink[y][x] for y in range(max(0, j - 1), min(height, j + 2))
                 for x in range(max(0, i - 1), min(width, i + 2)))
             for i in range(width)] for j in range(height)]


def _correlation(a, b):
    xs = [v for row in a for v in row]
    ys = [v for row in b for v in row]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    num = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    dx = sum((x - mx) ** 2 for x in xs) ** 0.5
    dy = sum((y - my) ** 2 for y in ys) ** 0.5
    return num / (dx * dy) if dx and dy else 0.0


def is_blank(ink):
    return _bounds(ink) is None


def likeness(reference, other):
    """How alike two areas' writing is, from -1 to 1; 0 when either is blank."""
    rb, ob = _bounds(reference), _bounds(other)
    if not rb or not ob:
        return 0.0
    width, height = rb[2] - rb[0], rb[3] - rb[1]
    return _correlation(_softened(_scaled(reference, rb, width, height)),
                        _softened(_scaled(other, ob, width, height)))
