#!/usr/bin/env python3
"""Draws the pictures of the Inspector and the resize dialog as PNG files, with the shapes of make_icons."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import capsule, circle, picture, rounded_rect, rounded_triangle, write_png  # noqa: E402

INK = (45, 60, 80, 255)
BLUE = (30, 110, 210, 255)
WHITE = (255, 255, 255, 255)


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def glass():
    """A magnifying glass: a ring with a pale lens and a handle down to the right."""
    return picture([
        (capsule(20, 20, 28, 28, 3.5), INK),
        (circle(13, 13, 9.5), (200, 225, 250, 255)),
        (ring(13, 13, 10.5, 2.6), INK),
    ])


def scissors():
    """Two crossing blades above two handle rings."""
    return picture([
        (capsule(9, 3, 21, 20, 1.8), INK),
        (capsule(23, 3, 11, 20, 1.8), INK),
        (ring(9, 24, 5.5, 2.2), (200, 40, 40, 255)),
        (ring(23, 24, 5.5, 2.2), (200, 40, 40, 255)),
    ])


def copy_sheets():
    """Two overlapping sheets, the front one white with lines."""
    return picture([
        (rounded_rect(4, 3, 20, 23, 2), INK),
        (rounded_rect(5.5, 4.5, 18.5, 21.5, 1), (210, 220, 235, 255)),
        (rounded_rect(11, 9, 28, 29, 2), INK),
        (rounded_rect(12.5, 10.5, 26.5, 27.5, 1), WHITE),
        (capsule(15, 15, 24, 15, 0.8), BLUE),
        (capsule(15, 19, 24, 19, 0.8), BLUE),
        (capsule(15, 23, 21, 23, 0.8), BLUE),
    ])


def resize():
    """A board corner pulled outwards: a grid square with an arrow to the lower right."""
    return picture([
        (rounded_rect(3, 3, 18, 18, 1.5), INK),
        (rounded_rect(5, 5, 16, 16, 0.5), (225, 235, 245, 255)),
        (capsule(10.5, 5, 10.5, 16, 0.6), INK),
        (capsule(5, 10.5, 16, 10.5, 0.6), INK),
        (capsule(16, 16, 25, 25, 2.2), BLUE),
        (rounded_triangle([(29, 29), (29, 19), (19, 29)], 0.5), BLUE),
    ])


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    for name, drawing in (("glass", glass), ("Cut", scissors), ("Copy", copy_sheets), ("Resize", resize)):
        write_png(out / "Korvane" / f"{name}.png", 32, 32, drawing())
