#!/usr/bin/env python3
"""Draws the pictures of the built-in reporting tools: the two corners of the rendered board,
the board miniature, the tiles list and the mini board shown in report texts."""
import sys
from pathlib import Path

from make_icons import WHITE, capsule, circle, picture, rounded_rect, vertical_gradient, write_png

INK = (50, 62, 90, 255)
ACCENT = (210, 90, 40, 255)


def corner(top_left):
    # An L-shaped bracket that marks one corner of the area the report shows.
    if top_left:
        arms = [capsule(10, 10, 54, 10, 4), capsule(10, 10, 10, 54, 4)]
    else:
        arms = [capsule(10, 54, 54, 54, 4), capsule(54, 10, 54, 54, 4)]
    return picture([(rounded_rect(4, 4, 60, 60, 10), vertical_gradient((250, 244, 236), (232, 214, 196), 4, 60))]
                   + [(arm, ACCENT) for arm in arms])


def miniature():
    cells = [rounded_rect(14 + 13 * (i % 3), 14 + 13 * (i // 3), 24 + 13 * (i % 3), 24 + 13 * (i // 3), 2)
             for i in range(9) if i not in (2, 6)]
    return picture([(rounded_rect(4, 4, 60, 60, 10), INK),
                    (rounded_rect(8, 8, 56, 56, 7), vertical_gradient((236, 242, 250), (200, 214, 234), 8, 56))]
                   + [(cell, (70, 120, 190, 255)) for cell in cells])


def checklist():
    rows = []
    for i in range(3):
        y = 16 + 16 * i
        rows += [(rounded_rect(12, y - 5, 22, y + 5, 2), (60, 150, 80, 255)),
                 (capsule(28, y, 52, y, 2.5), INK)]
    return picture([(rounded_rect(4, 4, 60, 60, 8), vertical_gradient((255, 255, 250), (232, 236, 226), 4, 60))]
                   + rows)


def mini_board():
    cells = [rounded_rect(20 + 38 * (i % 3), 20 + 38 * (i // 3), 52 + 38 * (i % 3), 52 + 38 * (i // 3), 5)
             for i in range(9)]
    colours = [(70, 120, 190, 255), (90, 160, 90, 255), (200, 160, 60, 255)]
    return picture([(rounded_rect(6, 6, 144, 144, 16), INK),
                    (rounded_rect(12, 12, 138, 138, 12), WHITE)]
                   + [(cell, colours[i % 3]) for i, cell in enumerate(cells)]
                   + [(circle(75, 75, 8), ACCENT)])


ICONS = {
    "ReportTools/Top_Left.png": (64, 64, lambda: corner(True)),
    "ReportTools/Bottom_Right.png": (64, 64, lambda: corner(False)),
    "ReportTools/board_miniature.png": (64, 64, miniature),
    "ReportTools/Checklist.png": (64, 64, checklist),
    "ReportTools/Mini_Board.png": (150, 150, mini_board),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
