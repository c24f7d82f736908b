#!/usr/bin/env python3
"""Draws the pictures of the package tools: the management picture, tools,
machine and options icons, and the square and hexagonal cells of the visibility codes."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import (WHITE, capsule, circle, picture, rounded_rect,  # noqa: E402
                        vertical_gradient, write_png)


def polygon(points):
    """Inside test of a convex polygon given clockwise or counter-clockwise."""
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        signs = [(b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) for a, b in edges]
        return all(s >= 0 for s in signs) or all(s <= 0 for s in signs)
    return inside


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def any_of(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


INK = (70, 90, 120, 255)
CELL = (238, 232, 214)
SIDE = (200, 120, 40, 255)


def square_cell():
    """The square cell filling the picture: its four sides and its centre are marked where
    the dialog lays its check boxes."""
    size = 304
    return picture([
        (rounded_rect(0, 0, size, size, 6), INK),
        (rounded_rect(10, 10, size - 10, size - 10, 2), vertical_gradient(CELL, (222, 214, 190), 10, size - 10)),
        (capsule(110, 24, 194, 24, 5), SIDE),
        (capsule(110, size - 24, 194, size - 24, 5), SIDE),
        (capsule(24, 110, 24, 194, 5), SIDE),
        (capsule(size - 24, 110, size - 24, 194, 5), SIDE),
        (ring(152, 152, 30, 22), SIDE)])


def hexagon_cell():
    """A hexagonal cell with a corner at the top and at the bottom and upright left and
    right sides, as the board draws them, filling the picture."""
    width, height = 358, 406
    corners = [(width / 2, 0), (width, height / 4), (width, height * 3 / 4), (width / 2, height),
               (0, height * 3 / 4), (0, height / 4)]
    inner = [(width / 2, 13), (width - 10, height / 4 + 6), (width - 10, height * 3 / 4 - 6),
             (width / 2, height - 13), (10, height * 3 / 4 - 6), (10, height / 4 + 6)]
    layers = [(polygon(corners), INK), (polygon(inner), vertical_gradient(CELL, (222, 214, 190), 0, height))]
    # A short mark inside the middle of every side.
    for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
        mx, my = (ax + bx) / 2, (ay + by) / 2
        dx, dy = width / 2 - mx, height / 2 - my
        length = math.hypot(dx, dy)
        nx, ny = mx + dx / length * 26, my + dy / length * 26
        tx, ty = (bx - ax) / math.hypot(bx - ax, by - ay), (by - ay) / math.hypot(bx - ax, by - ay)
        layers.append((capsule(nx - tx * 40, ny - ty * 40, nx + tx * 40, ny + ty * 40, 5), SIDE))
    layers.append((ring(width / 2, height / 2, 30, 22), SIDE))
    return picture(layers)


def package_box():
    """A closed cardboard box with its tape: the package management picture."""
    brown = (186, 134, 80)
    dark = (120, 82, 44, 255)
    front = [(40, 110), (150, 150), (150, 246), (40, 206)]
    side = [(150, 150), (226, 110), (226, 206), (150, 246)]
    top = [(40, 110), (116, 72), (226, 110), (150, 150)]
    return picture([
        (polygon([(36, 108), (116, 68), (230, 108), (230, 208), (150, 250), (36, 208)]), dark),
        (polygon(front), vertical_gradient((212, 162, 104), brown, 110, 246)),
        (polygon(side), vertical_gradient((170, 120, 70), (140, 96, 54), 110, 246)),
        (polygon(top), (226, 184, 128, 255)),
        (polygon([(72, 92), (90, 84), (198, 128), (180, 137)]), (240, 228, 196, 255)),
        (polygon([(180, 137), (198, 128), (198, 160), (180, 170)]), (228, 214, 178, 255)),
        (capsule(60, 178, 120, 202, 3), (255, 255, 255, 200))])


def tools():
    """A wrench crossed with a screwdriver."""
    steel = (120, 130, 146, 255)
    return picture([
        (capsule(18, 46, 46, 18, 5), steel),
        (minus(circle(48, 16, 12), any_of(circle(53, 11, 7), capsule(48, 16, 60, 4, 4))), steel),
        (minus(circle(16, 48, 10), circle(12, 52, 5)), steel),
        (capsule(14, 14, 34, 34, 2.5), (90, 98, 110, 255)),
        (capsule(34, 34, 52, 52, 6), (200, 60, 50, 255))])


def gear(cx, cy, outer, inner, teeth):
    def inside(x, y):
        r = math.hypot(x - cx, y - cy)
        angle = math.atan2(y - cy, x - cx) * teeth / (2 * math.pi)
        tooth = (angle - math.floor(angle)) < 0.5
        return r <= inner or (r <= outer and tooth)
    return inside


def machine():
    return picture([
        (minus(gear(32, 32, 29, 22, 10), circle(32, 32, 8)), (90, 98, 110, 255)),
        (minus(gear(32, 32, 27, 20, 10), circle(32, 32, 10)), vertical_gradient((170, 180, 196), (110, 120, 136), 4, 60))])


def options():
    """Three sliders."""
    track = (96, 104, 116, 255)
    knob = (36, 104, 176, 255)
    layers = []
    for y, x in ((16, 22), (32, 42), (48, 30)):
        layers += [(capsule(8, y, 56, y, 2), track), (circle(x, y, 6), knob), (circle(x, y, 3.5), WHITE)]
    return picture(layers)


PICTURES = {
    "Korvane/manage_package.png": (256, 256, package_box),
    "Korvane/Tools.png": (64, 64, tools),
    "Korvane/Machine.png": (64, 64, machine),
    "Korvane/Options.png": (64, 64, options),
    "Images/Square.png": (304, 304, square_cell),
    "Images/Hexagon.png": (358, 406, hexagon_cell),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    for name, (width, height, make) in PICTURES.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
