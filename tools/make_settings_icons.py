#!/usr/bin/env python3
"""Draws the icons of the settings dialog: the settings gear and the open folder."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import (capsule, circle, picture, rounded_rect, rounded_triangle,  # noqa: E402
                        vertical_gradient, write_png)


def gear_shape(body, hole, tooth_end, tooth_radius):
    """Eight teeth around a disc of radius body, pierced by a hole of radius hole."""
    angles = [k * math.pi / 4 for k in range(8)]
    teeth = [capsule(32 + 17 * math.cos(a), 32 + 17 * math.sin(a),
                     32 + tooth_end * math.cos(a), 32 + tooth_end * math.sin(a), tooth_radius) for a in angles]
    disc, pierced = circle(32, 32, body), circle(32, 32, hole)
    return lambda x, y: not pierced(x, y) and (disc(x, y) or any(t(x, y) for t in teeth))


def gear():
    """A steel gear with a dark rim."""
    return picture([
        (gear_shape(19, 8, 25, 4.5), (70, 78, 92, 255)),
        (gear_shape(17.8, 9.2, 24.6, 3.4), vertical_gradient((196, 204, 216), (128, 138, 154), 6, 58))])


def open_folder():
    """A yellow folder with its front flap tilted open."""
    edge = (176, 124, 20, 255)
    return picture([
        (rounded_rect(5, 9, 26, 20, 3), edge),
        (rounded_rect(5, 14, 51, 54, 3), edge),
        (rounded_rect(6.5, 15.5, 49.5, 52.5, 2), vertical_gradient((238, 190, 70), (214, 156, 40), 15, 53)),
        (rounded_triangle([(15, 26), (60, 26), (51.5, 54), (5, 54)], 0.8), edge),
        (rounded_triangle([(16.2, 27.5), (58, 27.5), (50.3, 52.5), (7, 52.5)], 0.3),
         vertical_gradient((255, 224, 120), (246, 190, 64), 27, 53))])


ICONS = {
    "Korvane/tools02.png": (64, 64, gear),
    "Korvane/Open.png": (64, 64, open_folder),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
