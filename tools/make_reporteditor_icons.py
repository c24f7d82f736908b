#!/usr/bin/env python3
"""Draws the report editor's own pictures: the page delete and generate buttons
(32 x 32 icons). The generate button's brush is the text editor's "Paint"."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import capsule, picture, rounded_rect, write_png  # noqa: E402

INK = (52, 64, 84, 255)
RED = (200, 50, 44, 255)
PAPER = (250, 250, 252, 255)


def trash():
    return picture([(rounded_rect(6, 7, 26, 10, 1), INK), (rounded_rect(13, 4, 19, 8, 1), INK),
                    (rounded_rect(8, 10, 24, 28, 2), RED), (rounded_rect(10, 12, 22, 26, 1), PAPER),
                    (capsule(13, 14, 13, 24, 1), RED), (capsule(16, 14, 16, 24, 1), RED),
                    (capsule(19, 14, 19, 24, 1), RED)])


ICONS = {"Trash": trash}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "ReportEditor").mkdir(parents=True, exist_ok=True)
    for name, make in ICONS.items():
        write_png(out / "ReportEditor" / (name + ".png"), 32, 32, make())
