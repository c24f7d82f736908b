#!/usr/bin/env python3
"""Draws the icons of the package download dialogs as PNG files, with the shapes of make_icons.py."""
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import (WHITE, capsule, circle, picture, round_badge, rounded_rect,  # noqa: E402
                        rounded_triangle, vertical_gradient, write_png)


def check():
    return picture(round_badge((118, 200, 96), (52, 150, 52), (40, 120, 40, 255)) + [
        (capsule(19, 33, 28, 42, 4.2), WHITE),
        (capsule(28, 42, 45, 22, 4.2), WHITE)])


def hourglass():
    glass = (120, 126, 136, 255)
    sand = (226, 176, 64, 255)
    return picture([
        (rounded_rect(14, 5, 50, 11, 2.5), (110, 78, 48, 255)),
        (rounded_rect(14, 53, 50, 59, 2.5), (110, 78, 48, 255)),
        (rounded_triangle([(19, 11), (45, 11), (32, 31)], 1.5), glass),
        (rounded_triangle([(19, 53), (45, 53), (32, 33)], 1.5), glass),
        (rounded_triangle([(22, 13), (42, 13), (32, 28)], 0.2), (236, 240, 246, 255)),
        (rounded_triangle([(22, 51), (42, 51), (32, 36)], 0.2), (236, 240, 246, 255)),
        (rounded_triangle([(26, 19), (38, 19), (32, 28)], 0.2), sand),
        (rounded_triangle([(22, 51), (42, 51), (32, 42)], 0.2), sand),
        (capsule(32, 28, 32, 44, 0.9), sand)])


def package():
    """A closed cardboard box seen from the front."""
    return picture([
        (rounded_rect(8, 18, 56, 58, 3), (128, 86, 42, 255)),
        (rounded_rect(9.5, 19.5, 54.5, 56.5, 2), vertical_gradient((224, 172, 104), (196, 138, 72), 19, 57)),
        (rounded_triangle([(8, 18), (56, 18), (50, 7), (14, 7)], 1), (150, 104, 54, 255)),
        (rounded_triangle([(10, 17), (54, 17), (49, 9), (15, 9)], 0.5), (236, 190, 124, 255)),
        (rounded_rect(28, 7, 36, 40, 0.5), (246, 232, 196, 255)),
        (rounded_rect(40, 46, 52, 52, 1), (128, 86, 42, 255))])


def cards():
    def card(x0, y0, fill):
        return [(rounded_rect(x0, y0, x0 + 28, y0 + 40, 4), (70, 76, 92, 255)),
                (rounded_rect(x0 + 1.5, y0 + 1.5, x0 + 26.5, y0 + 38.5, 3), fill)]
    return picture(card(8, 6, (250, 250, 250, 255)) + card(20, 12, (250, 250, 250, 255)) + [
        (circle(34, 32, 6), (200, 50, 50, 255))])


def eraser():
    """A pink rubber with a blue sleeve, lying slanted."""
    return picture([
        (capsule(16, 44, 46, 18, 12), (80, 60, 90, 255)),
        (capsule(16, 44, 46, 18, 10.5), (238, 128, 150, 255)),
        (capsule(33, 29, 46, 18, 10.6), (70, 110, 190, 255)),
        (capsule(34, 28, 45, 19, 8.8), (96, 146, 224, 255)),
        (rounded_rect(8, 56, 56, 58, 1), (150, 150, 160, 255))])


ICONS = {
    "Korvane/Check.png": check,
    "Korvane/Hourglass.png": hourglass,
    "Korvane/Package.png": package,
    "Korvane/cards.png": cards,
    "Korvane/Eraser.png": eraser,
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    for name, make in ICONS.items():
        write_png(out / name, 64, 64, make())
