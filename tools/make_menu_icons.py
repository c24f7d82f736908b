#!/usr/bin/env python3
"""Draws the pictures of the menus, toolbars, shortcut help and about box (32 x 32 icons and
the about box logo)."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import (arc, capsule, circle, picture, rounded_rect, rounded_triangle,  # noqa: E402
                        vertical_gradient, write_png)

INK = (52, 64, 84, 255)
BLUE = (36, 110, 190, 255)
GREEN = (46, 150, 80, 255)
RED = (200, 50, 44, 255)
PAPER = (250, 250, 252, 255)
GOLD = (226, 170, 40, 255)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def ring(cx, cy, r, width):
    return lambda x, y: r - width <= math.hypot(x - cx, y - cy) <= r


def sheet():
    return [(rounded_rect(6, 3, 26, 29, 2), INK), (rounded_rect(7.5, 4.5, 24.5, 27.5, 1.5), PAPER)]


def disk(extra=()):
    return picture([(rounded_rect(4, 4, 28, 28, 3), BLUE), (rounded_rect(9, 4, 23, 13, 1), PAPER),
                    (rounded_rect(8, 18, 24, 28, 1), (210, 222, 238, 255)),
                    (rounded_rect(18, 5.5, 21, 11.5, 0.5), BLUE)] + list(extra))


def save_as():
    return disk([(capsule(17, 26, 28, 15, 2.2), GOLD), (circle(17, 26, 1.8), INK)])


def cross(colour, r=2.2):
    return [(capsule(9, 9, 23, 23, r), colour), (capsule(23, 9, 9, 23, r), colour)]


def close_doc():
    return picture(sheet() + [(capsule(11, 12, 21, 22, 2), RED), (capsule(21, 12, 11, 22, 2), RED)])


def quit_icon():
    return picture([(circle(16, 16, 13), RED), (circle(16, 16, 11.5), (230, 80, 70, 255))] + cross(PAPER, 2))


def magnifier(extra):
    return picture([(ring(13, 13, 10, 3), INK), (circle(13, 13, 7), (220, 234, 248, 255)),
                    (capsule(21, 21, 28, 28, 2.6), INK)] + extra)


def zoom_in():
    return magnifier([(capsule(9, 13, 17, 13, 1.6), BLUE), (capsule(13, 9, 13, 17, 1.6), BLUE)])


def zoom_out():
    return magnifier([(capsule(9, 13, 17, 13, 1.6), BLUE)])


def zoom_original():
    return magnifier([(capsule(12, 9, 14, 8.5, 1.2), BLUE), (capsule(13.5, 9, 13.5, 17, 1.4), BLUE)])


def stats():
    return picture([(capsule(5, 27, 27, 27, 1), INK), (rounded_rect(7, 16, 11, 26, 0.5), BLUE),
                    (rounded_rect(14, 8, 18, 26, 0.5), GREEN), (rounded_rect(21, 12, 25, 26, 0.5), GOLD)])


def box():
    return [(polygon([(4, 12), (16, 6), (28, 12), (28, 25), (16, 30), (4, 25)]), (150, 108, 60, 255)),
            (polygon([(6, 13), (16, 8), (26, 13), (16, 18)]), (200, 156, 100, 255))]


def import_package():
    return picture(box() + [(capsule(16, 2, 16, 13, 1.8), GREEN),
                            (rounded_triangle([(11, 10), (21, 10), (16, 16)], 0.5), GREEN)])


def download():
    return picture([(rounded_rect(4, 22, 28, 29, 1.5), INK), (capsule(16, 3, 16, 18, 2.4), BLUE),
                    (rounded_triangle([(8, 13), (24, 13), (16, 22)], 0.8), BLUE)])


def gallery():
    return picture([(rounded_rect(3, 7, 21, 27, 1.5), INK), (rounded_rect(4.5, 8.5, 19.5, 25.5, 1), PAPER),
                    (rounded_rect(11, 4, 29, 24, 1.5), INK), (rounded_rect(12.5, 5.5, 27.5, 22.5, 1), (214, 230, 246, 255)),
                    (polygon([(13, 22), (19, 12), (24, 22)]), GREEN), (circle(23, 10, 2), GOLD)])


def tool03():
    return picture([(polygon([(8, 4), (8, 26), (13, 21), (17, 29), (20, 27.5), (16, 19.5), (23, 19.5)]), INK),
                    (polygon([(9.5, 7.5), (9.5, 22.5), (13.5, 18.5), (17.5, 26.5), (18.5, 26), (14.5, 18), (19.5, 18)]),
                     PAPER)])


def flip():
    return picture([(capsule(5, 11, 24, 11, 1.8), BLUE), (rounded_triangle([(22, 6), (28, 11), (22, 16)], 0.5), BLUE),
                    (capsule(8, 21, 27, 21, 1.8), GREEN), (rounded_triangle([(10, 16), (4, 21), (10, 26)], 0.5), GREEN)])


def arrow(direction, bar=False):
    tip = [(22, 6), (22, 26), (9, 16)] if direction < 0 else [(10, 6), (10, 26), (23, 16)]
    layers = [(rounded_triangle(tip, 1.5), BLUE)]
    if bar:
        x = 6 if direction < 0 else 26
        layers.append((capsule(x, 6, x, 26, 2), BLUE))
    return picture(layers)


def eye(closed):
    lid = lambda x, y: abs(y - 16) <= 9 * math.cos(min(1.0, abs(x - 16) / 13) * math.pi / 2)
    if closed:
        return picture([(capsule(4, 15, 28, 15, 1.6), INK), (arc(16, 8, 12, 40, 140, 1.6), INK),
                        (capsule(9, 19, 7, 23, 1.3), INK), (capsule(16, 20, 16, 25, 1.3), INK),
                        (capsule(23, 19, 25, 23, 1.3), INK)])
    return picture([(lid, INK), (lambda x, y: abs(y - 16) <= 7.5 * math.cos(min(1.0, abs(x - 16) / 11.5) * math.pi / 2),
                                 PAPER), (circle(16, 16, 5.5), BLUE), (circle(16, 16, 2.5), INK)])


def lock(closed):
    shackle = arc(16, 13, 6.5, 180, 360, 2) if closed else arc(23, 11, 6.5, 180, 360, 2)
    legs = [(capsule(9.5, 13, 9.5, 16, 2), INK), (capsule(22.5, 13, 22.5, 16, 2), INK)] if closed else \
        [(capsule(29.5, 11, 29.5, 14, 2), INK)]
    body = GOLD if closed else (170, 180, 190, 255)
    return picture([(shackle, INK)] + legs + [(rounded_rect(6, 15, 26, 29, 2), INK),
                                              (rounded_rect(7.5, 16.5, 24.5, 27.5, 1.5), body),
                                              (circle(16, 21, 2), INK), (capsule(16, 21, 16, 25, 1), INK)])


def refresh():
    return picture([(arc(16, 16, 10, 20, 320, 2.2), GREEN),
                    (rounded_triangle([(22, 3), (28, 11), (19, 12)], 0.5), GREEN)])


def question_mark():
    return picture([(circle(16, 16, 14), BLUE), (arc(16, 12.5, 4.5, 180, 420, 2.2), PAPER),
                    (capsule(18, 16, 16, 18, 2.2), PAPER), (capsule(16, 18, 16, 19.5, 2.2), PAPER),
                    (circle(16, 24, 2.4), PAPER)])


def tip():
    return picture([(rounded_rect(5, 11, 23, 28, 4), (120, 72, 40, 255)), (ring(24, 18, 6, 2.2), (120, 72, 40, 255)),
                    (rounded_rect(7, 13, 21, 18, 2), (200, 150, 100, 255)),
                    (capsule(10, 3, 10, 8, 1.2), (150, 150, 150, 255)), (capsule(15, 2, 15, 8, 1.2), (150, 150, 150, 255))])


def keyboard():
    keys = [(rounded_rect(5 + 5 * i, 11 + 5 * j, 8.5 + 5 * i, 14 + 5 * j, 0.6), PAPER) for i in range(5) for j in range(2)]
    return picture([(rounded_rect(2, 8, 30, 26, 2.5), INK)] + keys + [(rounded_rect(9, 21, 23, 23.5, 0.6), PAPER)])


def brind():
    """The about box logo: a red die on a game board of hexagons."""
    def hexagon(cx, cy, r):
        return polygon([(cx + r * math.cos(math.radians(60 * k + 30)), cy + r * math.sin(math.radians(60 * k + 30)))
                        for k in range(6)])
    layers = []
    for row in range(6):
        for col in range(7):
            cx = 30 + col * 36 + (18 if row % 2 else 0)
            cy = 30 + row * 31
            layers.append((hexagon(cx, cy, 20), (120, 150, 110, 255)))
            layers.append((hexagon(cx, cy, 18.5), vertical_gradient((196, 222, 176), (150, 190, 130), cy - 18, cy + 18)))
    layers.append((rounded_rect(95, 55, 195, 155, 18), (120, 20, 30, 255)))
    layers.append((rounded_rect(98, 58, 192, 152, 16), vertical_gradient((220, 60, 70), (170, 30, 44), 58, 152)))
    for px, py in ((120, 80), (145, 105), (170, 130), (170, 80), (120, 130)):
        layers.append((circle(px, py, 9), (250, 250, 250, 255)))
    return picture(layers)


ICONS = {
    "SaveAs": save_as, "Close": close_doc, "close": quit_icon,
    "zoom_in": zoom_in, "zoom_out": zoom_out, "zoom_original": zoom_original,
    "stats": stats, "import_package": import_package, "download": download,
    "gallery": gallery, "tool03": tool03, "Flip": flip,
    "previous": lambda: arrow(-1), "next": lambda: arrow(1),
    "First": lambda: arrow(-1, True), "Last": lambda: arrow(1, True),
    "eye_open": lambda: eye(False), "eye_closed": lambda: eye(True),
    "lock_open": lambda: lock(False), "lock_closed": lambda: lock(True),
    "Refresh_24": refresh, "question_mark": question_mark, "Tip": tip, "keyboard": keyboard,
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Menus").mkdir(parents=True, exist_ok=True)
    for name, make in ICONS.items():
        write_png(out / "Menus" / (name + ".png"), 32, 32, make())
    write_png(out / "Menus" / "Brind.png", 300, 220, brind())
