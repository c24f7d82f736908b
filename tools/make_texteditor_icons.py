#!/usr/bin/env python3
"""Draws the pictures of the report text editor's toolbar as PNG files."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import arc, capsule, circle, picture, rounded_rect, rounded_triangle, write_png  # noqa: E402

DARK = (45, 45, 55, 255)
BLUE = (30, 100, 210, 255)
ORANGE = (235, 130, 30, 255)
GREEN = (60, 160, 70, 255)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def letter_a(x0, scale, width):
    """A capital A standing on y=26, x0 its left foot."""
    top = (x0 + 7 * scale, 26 - 20 * scale)
    return union(capsule(x0, 26, top[0], top[1], width), capsule(top[0], top[1], x0 + 14 * scale, 26, width),
                 capsule(x0 + 3.5 * scale, 26 - 7 * scale, x0 + 10.5 * scale, 26 - 7 * scale, width * 0.8))


def font_edit():
    """A letter with a pencil: fonts of the user's choice."""
    return picture([
        (letter_a(3, 1.0, 1.8), DARK),
        (capsule(18, 27, 28, 12, 2.6), ORANGE),
        (rounded_triangle([(16.5, 29.5), (17.2, 25.6), (19.8, 27.4)], 0.4), DARK),
    ])


def bold():
    """A heavy B."""
    return picture([
        (capsule(10, 6, 10, 26, 2.8), DARK),
        (arc(16, 11, 5, -90, 90, 2.6), DARK),
        (arc(17, 20.5, 5.5, -90, 90, 2.8), DARK),
        (capsule(10, 6, 16, 6, 2.6), DARK),
        (capsule(10, 16, 17, 16, 2.6), DARK),
        (capsule(10, 26, 17, 26, 2.8), DARK),
    ])


def italic():
    """A slanted I."""
    return picture([
        (capsule(19, 6, 13, 26, 1.6), DARK),
        (capsule(15, 6, 24, 6, 1.4), DARK),
        (capsule(8, 26, 17, 26, 1.4), DARK),
    ])


def underline():
    """A U over a line."""
    return picture([
        (capsule(9, 5, 9, 17, 1.8), DARK),
        (capsule(23, 5, 23, 17, 1.8), DARK),
        (arc(16, 17, 7, 0, 180, 1.8), DARK),
        (capsule(6, 28, 26, 28, 1.4), BLUE),
    ])


def paint():
    """A framed landscape: a picture put into the text."""
    return picture([
        (rounded_rect(3, 6, 29, 26, 2), DARK),
        (rounded_rect(5, 8, 27, 24, 1), (200, 225, 250, 255)),
        (circle(22, 12.5, 2.5), ORANGE),
        (rounded_triangle([(6, 23), (13, 13), (20, 23)], 0.5), GREEN),
        (rounded_triangle([(14, 23), (20, 16), (26, 23)], 0.5), (40, 120, 50, 255)),
    ])


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    pictures = {"fontEdit": font_edit(), "BoldV2": bold(), "ItalicV2": italic(), "UnderlineV2": underline(),
                "Paint": paint()}
    for name, pixel in pictures.items():
        write_png(out / "Korvane" / (name + ".png"), 32, 32, pixel)
