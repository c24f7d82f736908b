#!/usr/bin/env python3
"""Draws the pictures of the tile list, tile preview and adjustment panel as PNG files."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import capsule, circle, picture, rounded_rect, rounded_triangle, write_png  # noqa: E402

BLUE = (30, 100, 210, 255)
GREEN = (40, 160, 60, 255)
DARK = (60, 60, 70, 255)
WHITE = (255, 255, 255, 255)
ORANGE = (235, 130, 30, 255)


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) <= width


def hexagon(cx, cy, radius):
    corners = [(cx + radius * math.cos(math.radians(60 * i)), cy + radius * math.sin(math.radians(60 * i))) for i in range(6)]

    def inside(x, y):
        for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
            if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
                return False
        return True
    return inside


def plus(cx, cy, half, width):
    return lambda x, y: capsule(cx - half, cy, cx + half, cy, width)(x, y) or capsule(cx, cy - half, cx, cy + half, width)(x, y)


def computer():
    """A screen on its stand: a tile the program made itself."""
    return picture([
        (rounded_rect(3, 5, 29, 22, 2), DARK),
        (rounded_rect(6, 8, 26, 19, 1), (120, 190, 250, 255)),
        (rounded_rect(13, 22, 19, 26, 0.5), DARK),
        (rounded_rect(8, 25, 24, 28, 1), DARK),
    ])


def current():
    """A small arrow pointing right: the chain used next."""
    return picture([(rounded_triangle([(24, 16), (10, 7), (10, 25)], 1), GREEN)])


def from_key():
    """A key: take the tile from the selected one."""
    return picture([
        (ring(10, 16, 6, 2.2), (200, 160, 30, 255)),
        (capsule(16, 16, 29, 16, 2.2), (200, 160, 30, 255)),
        (capsule(25, 16, 25, 22, 2), (200, 160, 30, 255)),
        (capsule(21, 16, 21, 21, 2), (200, 160, 30, 255)),
    ])


def tag_new():
    """A label with a plus: a new text item."""
    return picture([
        (rounded_rect(3, 8, 23, 24, 3), (250, 220, 120, 255)),
        (rounded_triangle([(22, 9), (29, 16), (22, 23)], 1), (250, 220, 120, 255)),
        (circle(8, 16, 2), WHITE),
        (plus(24, 25, 5, 1.6), GREEN),
    ])


def hexagons():
    """The tile's own picture."""
    return picture([
        (hexagon(11, 11, 9), (80, 150, 80, 255)),
        (hexagon(21, 21, 9), (70, 120, 200, 255)),
    ])


def grid():
    """The cells the tile covers."""
    layers = [(rounded_rect(3, 3, 29, 29, 1), (230, 230, 235, 255))]
    for i in (3, 11.5, 20.5, 29):
        layers.append((capsule(i, 3, i, 29, 1), DARK))
        layers.append((capsule(3, i, 29, i, 1), DARK))
    layers.append((rounded_rect(12.5, 12.5, 19.5, 19.5, 0.5), (230, 40, 40, 255)))
    return picture(layers)


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    pictures = {
        "Computer": computer(), "Current": current(), "from_key": from_key(), "tag_new": tag_new(),
        "hexagons": hexagons(), "Grid02": grid(),
    }
    for name, pixel in pictures.items():
        write_png(out / "Korvane" / (name + ".png"), 32, 32, pixel)
