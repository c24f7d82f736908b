#!/usr/bin/env python3
"""Draws the icons of the picture export dialog with the shapes of make_icons: the picture,
the file finder, the opened picture, the clipboard and the refresh arrows."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import (arc, capsule, circle, picture, rounded_rect, rounded_triangle,  # noqa: E402
                        vertical_gradient, write_png)

FRAME = (70, 78, 92, 255)
WHITE = (255, 255, 255, 255)


def landscape(x0, y0, x1, y1):
    """A framed landscape: sky, sun and two green hills, inside the given rectangle."""
    width, height = x1 - x0, y1 - y0

    def hill(cx, cy, r):
        inside = circle(cx, cy, r)
        return lambda x, y: inside(x, y) and x0 + 2 <= x <= x1 - 2 and y <= y1 - 2

    return [
        (rounded_rect(x0, y0, x1, y1, 3), FRAME),
        (rounded_rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 1.5),
         vertical_gradient((150, 206, 250), (214, 236, 252), y0 + 2, y1 - 2)),
        (circle(x0 + width * 0.72, y0 + height * 0.3, height * 0.12), (250, 200, 40, 255)),
        (hill(x0 + width * 0.28, y1 + height * 0.2, height * 0.62), (70, 160, 70, 255)),
        (hill(x0 + width * 0.78, y1 + height * 0.35, height * 0.6), (40, 128, 56, 255)),
    ]


def framed_picture():
    return picture(landscape(5, 10, 59, 54))


def find_file():
    """A page with a folded corner under a magnifying glass."""
    def page(x0, y0, x1, y1, fold):
        body = rounded_rect(x0, y0, x1, y1, 3)
        return lambda x, y: body(x, y) and x - y <= x1 - fold - y0
    return picture([
        (page(8, 4, 46, 58, 13), (96, 104, 116, 255)),
        (page(9.5, 5.5, 44.5, 56.5, 12.4), vertical_gradient((255, 255, 255), (232, 236, 242), 5, 57)),
        (rounded_triangle([(33.5, 5.5), (33.5, 16.5), (44.5, 16.5)], 0.5), (214, 220, 228, 255)),
        (capsule(16, 24, 36, 24, 1.8), (150, 158, 170, 255)),
        (capsule(16, 31, 30, 31, 1.8), (150, 158, 170, 255)),
        (capsule(47, 49, 58, 60, 4.5), (60, 64, 72, 255)),
        (circle(40, 42, 13), (60, 64, 72, 255)),
        (circle(40, 42, 9.5), (190, 222, 250, 235)),
    ])


def open_image():
    """The picture with a green arrow leaving it toward the top right."""
    return picture(landscape(3, 16, 49, 60) + [
        (circle(46, 18, 15), WHITE),
        (capsule(39, 25, 52, 12, 3.6), (34, 150, 70, 255)),
        (rounded_triangle([(58, 6), (58, 22), (42, 6)], 1), (34, 150, 70, 255)),
    ])


def clipboard():
    """A clipboard holding a small picture."""
    return picture([
        (rounded_rect(8, 8, 56, 60, 5), (132, 88, 44, 255)),
        (rounded_rect(10, 10, 54, 58, 4), vertical_gradient((200, 146, 86), (166, 112, 60), 10, 58)),
        (rounded_rect(14, 16, 50, 55, 1.5), (250, 250, 250, 255)),
        (rounded_rect(22, 4, 42, 15, 3), (96, 104, 116, 255)),
        (rounded_rect(24, 6, 40, 13, 2), (196, 204, 216, 255)),
    ] + landscape(18, 26, 46, 50))


def refresh():
    """Two blue arrows turning around a circle."""
    blue = (30, 110, 210, 255)
    return picture([
        (arc(32, 32, 19, 200, 330, 4.5), blue),
        (rounded_triangle([(44, 10), (58, 24), (42, 27)], 1), blue),
        (arc(32, 32, 19, 20, 150, 4.5), blue),
        (rounded_triangle([(20, 54), (6, 40), (22, 37)], 1), blue),
    ])


ICONS = {
    "Korvane/Picture.png": (64, 64, framed_picture),
    "Korvane/find_file_2.png": (64, 64, find_file),
    "Korvane/open_image.png": (64, 64, open_image),
    "Korvane/Clipboard.png": (64, 64, clipboard),
    "Korvane/Refresh.png": (64, 64, refresh),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
