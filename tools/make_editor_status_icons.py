#!/usr/bin/env python3
"""Draws the editor status bar's indicator picture: two opposed diagonal arrows."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import capsule, picture, rounded_triangle, write_png  # noqa: E402

BLUE = (30, 100, 200, 255)


def resize_16():
    return picture([
        (capsule(4.5, 11.5, 11.5, 4.5, 1.2), BLUE),
        (rounded_triangle([(14.5, 1.5), (14.5, 8), (8, 1.5)], 0.4), BLUE),
        (rounded_triangle([(1.5, 14.5), (1.5, 8), (8, 14.5)], 0.4), BLUE),
    ])


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    write_png(out / "Korvane" / "Resize_16.png", 16, 16, resize_16())
