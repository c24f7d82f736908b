#!/usr/bin/env python3
"""Draws the start page's pictures with the shapes of make_icons: the logo, the find-file
magnifier of the download tile, the news sheet, and the social page and video channel marks."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import (capsule, circle, picture, rounded_rect, rounded_triangle,  # noqa: E402
                        vertical_gradient, write_png)

WHITE = (255, 255, 255, 255)
INK = (58, 62, 72, 255)


def logo():
    """Three board tiles, the middle one raised, on a round base."""
    return picture([
        (circle(128, 128, 120), vertical_gradient((52, 120, 196), (24, 70, 132), 8, 248)),
        (rounded_rect(40, 104, 104, 168, 10), (236, 200, 96, 255)),
        (rounded_rect(152, 104, 216, 168, 10), (120, 190, 110, 255)),
        (rounded_rect(90, 60, 166, 136, 12), (250, 250, 250, 255)),
        (rounded_rect(100, 70, 156, 126, 8), (210, 64, 60, 255)),
        (rounded_rect(60, 180, 196, 196, 6), (250, 250, 250, 200)),
    ])


def find_file():
    """A sheet under a magnifying glass."""
    return picture([
        (rounded_rect(8, 4, 44, 56, 4), (120, 128, 140, 255)),
        (rounded_rect(10, 6, 42, 54, 3), WHITE),
        (capsule(16, 16, 34, 16, 1.5), (170, 176, 186, 255)),
        (capsule(16, 24, 30, 24, 1.5), (170, 176, 186, 255)),
        (circle(38, 36, 14), (40, 96, 170, 255)),
        (circle(38, 36, 10), (214, 232, 250, 255)),
        (capsule(48, 46, 58, 56, 4), (40, 96, 170, 255)),
    ])


def news():
    """A folded newspaper."""
    return picture([
        (rounded_rect(6, 10, 58, 54, 4), (96, 104, 116, 255)),
        (rounded_rect(8, 12, 56, 52, 3), WHITE),
        (rounded_rect(12, 16, 52, 24, 1), (210, 40, 44, 255)),
        (rounded_rect(12, 28, 30, 46, 1), (170, 176, 186, 255)),
        (capsule(35, 30, 51, 30, 1.5), INK),
        (capsule(35, 37, 51, 37, 1.5), INK),
        (capsule(35, 44, 47, 44, 1.5), INK),
    ])


def social():
    """A speech bubble on a blue square, for the product's social page."""
    return picture([
        (rounded_rect(2, 2, 58, 58, 10), (48, 88, 170, 255)),
        (rounded_rect(12, 14, 48, 38, 8), WHITE),
        (rounded_triangle([(18, 34), (28, 36), (16, 48)], 1), WHITE),
    ])


def channel():
    """A play button on a red rounded screen, for the maker's video channel."""
    return picture([
        (rounded_rect(2, 10, 58, 50, 12), (200, 36, 36, 255)),
        (rounded_triangle([(24, 20), (24, 40), (42, 30)], 1.5), WHITE),
    ])


ICONS = {
    "Images/Logo.png": (256, 256, logo),
    "Korvane/find_file.png": (64, 64, find_file),
    "Korvane/News.png": (64, 64, news),
    "Images/brind_60.png": (60, 60, social),
    "Images/ostravo_60.png": (60, 60, channel),
}


if __name__ == "__main__":
    root = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources"
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
