#!/usr/bin/env python3
"""Draws the pictures of the level toolbar: the level plate, the grid, the text tag and the axes."""
import sys
from pathlib import Path

from make_icons import WHITE, capsule, circle, picture, rounded_rect, rounded_triangle, vertical_gradient, write_png

INK = (60, 72, 96, 255)


def level_plate():
    # Large and pale: the toolbar paints an 80-point digit on it in black or orange-red.
    return picture([(rounded_rect(2, 2, 126, 126, 20), INK),
                    (rounded_rect(6, 6, 122, 122, 16), vertical_gradient((250, 250, 246), (214, 222, 232), 6, 122))])


def grid():
    lines = [capsule(12 + 20 * i, 10, 12 + 20 * i, 54, 1.5) for i in range(3)]
    lines += [capsule(10, 12 + 20 * i, 54, 12 + 20 * i, 1.5) for i in range(3)]
    return picture([(rounded_rect(4, 4, 60, 60, 8), vertical_gradient((236, 244, 236), (196, 220, 200), 4, 60))]
                   + [(line, (40, 110, 60, 255)) for line in lines])


def tag():
    body = rounded_triangle([(6, 32), (22, 12), (22, 52)], 3)
    return picture([(rounded_rect(18, 12, 58, 52, 6), (196, 120, 30, 255)),
                    (body, (196, 120, 30, 255)),
                    (rounded_rect(21, 15, 55, 49, 4), vertical_gradient((255, 214, 120), (236, 164, 52), 15, 49)),
                    (circle(18, 32, 4.5), WHITE),
                    (capsule(28, 27, 48, 27, 2), (120, 70, 10, 255)),
                    (capsule(28, 37, 42, 37, 2), (120, 70, 10, 255))])


def axes():
    blue, red = (40, 90, 200, 255), (210, 60, 40, 255)
    return picture([(capsule(12, 52, 56, 52, 2.5), red),
                    (rounded_triangle([(58, 52), (48, 46), (48, 58)], 1), red),
                    (capsule(12, 52, 12, 8, 2.5), blue),
                    (rounded_triangle([(12, 6), (6, 16), (18, 16)], 1), blue),
                    (circle(32, 32, 5), INK)])


ICONS = {
    "Levels/Level.png": (128, 128, level_plate),
    "Levels/Grid.png": (64, 64, grid),
    "Levels/Tag.png": (64, 64, tag),
    "Levels/xy.png": (64, 64, axes),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
