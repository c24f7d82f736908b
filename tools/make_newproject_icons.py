#!/usr/bin/env python3
"""Draws the icons of the new project dialogs: a new sheet, a small card fan and a model."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import circle, picture, rounded_rect, rounded_triangle, vertical_gradient, write_png  # noqa: E402


def new_sheet():
    """A white sheet with a folded corner and a green plus badge."""
    edge = (90, 98, 112, 255)
    return picture([
        (rounded_triangle([(12, 5), (40, 5), (52, 17), (52, 59), (12, 59)], 1.5), edge),
        (rounded_triangle([(14, 7), (39, 7), (50, 18), (50, 57), (14, 57)], 0.5),
         vertical_gradient((255, 255, 255), (222, 228, 236), 7, 57)),
        (rounded_triangle([(39, 7), (50, 18), (39, 18)], 0.5), (190, 198, 210, 255)),
        (circle(44, 46, 13), (34, 120, 52, 255)),
        (circle(44, 46, 11.5), vertical_gradient((104, 200, 110), (46, 150, 64), 35, 57)),
        (rounded_rect(37, 44, 51, 48, 1), (255, 255, 255, 255)),
        (rounded_rect(42, 39, 46, 53, 1), (255, 255, 255, 255))])


def cards():
    """Two overlapping playing cards, for card generator games in the game list."""
    edge = (70, 60, 100, 255)
    return picture([
        (rounded_rect(2, 3, 15, 20, 2), edge),
        (rounded_rect(3, 4, 14, 19, 1.5), (236, 232, 246, 255)),
        (rounded_rect(8, 5, 22, 22, 2), edge),
        (rounded_rect(9, 6, 21, 21, 1.5), vertical_gradient((255, 255, 255), (214, 206, 236), 6, 21)),
        (circle(15, 13.5, 3.2), (160, 40, 60, 255))])


def model():
    """A page layout: a header bar and two blocks of lines, on a sheet."""
    edge = (64, 80, 110, 255)
    return picture([
        (rounded_rect(10, 4, 54, 60, 3), edge),
        (rounded_rect(12, 6, 52, 58, 2), vertical_gradient((250, 252, 255), (224, 232, 244), 6, 58)),
        (rounded_rect(16, 10, 48, 20, 2), (70, 110, 180, 255)),
        (rounded_rect(16, 25, 30, 40, 1.5), (130, 160, 210, 255)),
        (rounded_rect(33, 25, 48, 28, 1), (150, 160, 178, 255)),
        (rounded_rect(33, 31, 48, 34, 1), (150, 160, 178, 255)),
        (rounded_rect(33, 37, 44, 40, 1), (150, 160, 178, 255)),
        (rounded_rect(16, 45, 48, 48, 1), (150, 160, 178, 255)),
        (rounded_rect(16, 51, 40, 54, 1), (150, 160, 178, 255))])


ICONS = {
    "Korvane/New.png": (64, 64, new_sheet),
    "Korvane/Cards24.png": (24, 24, cards),
    "Korvane/Model.png": (64, 64, model),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
