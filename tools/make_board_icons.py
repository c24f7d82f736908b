#!/usr/bin/env python3
"""Draws the board editor's own small pictures as PNG files, with the shapes of make_icons."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import capsule, picture, rounded_triangle, write_png  # noqa: E402


def arrow():
    """The orientation arrow of the tile in hand: pointing up, blue on a white rim."""
    head = [(16, 3), (27, 15), (5, 15)]
    return picture([
        (rounded_triangle(head, 2.5), (255, 255, 255, 255)),
        (capsule(16, 12, 16, 28, 5.5), (255, 255, 255, 255)),
        (rounded_triangle(head, 0.5), (20, 90, 220, 255)),
        (capsule(16, 12, 16, 28, 3.5), (20, 90, 220, 255)),
    ])


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    write_png(out / "Korvane" / "Arrow.png", 32, 32, arrow())
