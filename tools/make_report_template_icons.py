#!/usr/bin/env python3
"""Draws the pictures of the report template editor and the report gallery: the move handle,
the closed lock, the restore arrow, the gallery and the missing page thumbnail."""
import sys
from pathlib import Path

from make_icons import WHITE, arc, capsule, circle, picture, rounded_rect, rounded_triangle, vertical_gradient, write_png

INK = (56, 68, 94, 255)
ACCENT = (40, 120, 200, 255)


def resize_handle():
    # Arrows up and down: the row can be dragged to another place.
    return picture([(capsule(12, 5, 12, 19, 1.6), INK),
                    (rounded_triangle([(12, 2), (7, 8), (17, 8)], 0.5), INK),
                    (rounded_triangle([(12, 22), (7, 16), (17, 16)], 0.5), INK),
                    (capsule(4, 12, 9, 12, 1.2), INK),
                    (capsule(15, 12, 20, 12, 1.2), INK)])


def lock_closed():
    gold = vertical_gradient((250, 210, 100), (214, 150, 40), 14, 29)
    return picture([(arc(16, 13, 7, 180, 360, 2.2), (120, 124, 134, 255)),
                    (capsule(9, 13, 9, 16, 2.2), (120, 124, 134, 255)),
                    (capsule(23, 13, 23, 16, 2.2), (120, 124, 134, 255)),
                    (rounded_rect(5, 14, 27, 30, 3), (150, 100, 20, 255)),
                    (rounded_rect(6.5, 15.5, 25.5, 28.5, 2), gold),
                    (circle(16, 21, 2.4), INK),
                    (capsule(16, 21, 16, 25, 1.2), INK)])


def redo():
    # A round arrow back to the start: the default order comes back.
    return picture([(arc(16, 17, 9, 200, 500, 2.6), ACCENT),
                    (rounded_triangle([(5, 7), (5, 17), (14, 13)], 0.8), ACCENT)])


def gallery():
    pages = []
    for i, (x, y) in enumerate(((6, 10), (22, 6), (38, 12))):
        pages += [(rounded_rect(x, y, x + 20, y + 28, 3), INK),
                  (rounded_rect(x + 2, y + 2, x + 18, y + 26, 2), WHITE),
                  (capsule(x + 5, y + 9, x + 15, y + 9, 1.2), ACCENT),
                  (capsule(x + 5, y + 15, x + 15, y + 15, 1.2), (150, 160, 176, 255))]
    return picture([(rounded_rect(2, 42, 62, 60, 6), vertical_gradient((236, 240, 246), (200, 210, 224), 42, 60))]
                   + pages)


def no_image():
    # A blank sheet with a grey cross: the page has not been drawn yet.
    return picture([(rounded_rect(26, 4, 102, 124, 6), (176, 180, 188, 255)),
                    (rounded_rect(28, 6, 100, 122, 5), WHITE),
                    (capsule(48, 46, 80, 82, 3), (200, 204, 212, 255)),
                    (capsule(80, 46, 48, 82, 3), (200, 204, 212, 255))])


ICONS = {
    "Korvane/Resize_24.png": (24, 24, resize_handle),
    "Korvane/lock_closed_32.png": (32, 32, lock_closed),
    "Korvane/Redo.png": (32, 32, redo),
    "Korvane/gallery2.png": (64, 64, gallery),
    "Images/no_image.png": (128, 128, no_image),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
