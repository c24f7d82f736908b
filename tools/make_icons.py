#!/usr/bin/env python3
"""Draws the program's own small icons as PNG files (no external tools needed)."""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def die(x, y, size=64):
    margin, radius = 4, 12
    inner = size - 2 * margin
    cx = min(max(x, margin + radius), margin + inner - radius - 1)
    cy = min(max(y, margin + radius), margin + inner - radius - 1)
    inside = (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and margin <= x < size - margin and margin <= y < size - margin
    if not inside:
        return (0, 0, 0, 0)
    for px, py in ((20, 20), (32, 32), (44, 44), (44, 20), (20, 44)):
        if (x - px) ** 2 + (y - py) ** 2 <= 25:
            return (250, 250, 250, 255)
    return (178, 34, 52, 255)


# Anti-aliased drawing: a picture is a list of layers (shape, colour) painted in order;
# a shape is an inside test on continuous coordinates, sampled several times per pixel.

SAMPLES = 4


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def capsule(ax, ay, bx, by, r):
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by) <= r


def arc(cx, cy, radius, start, end, r):
    """A stroke of half-width r along the circle arc from angle start to end (degrees, y down)."""
    a0, a1 = math.radians(start), math.radians(end)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a1)]

    def inside(x, y):
        angle = math.atan2(y - cy, x - cx)
        while angle < a0:
            angle += 2 * math.pi
        if angle <= a1:
            return abs(math.hypot(x - cx, y - cy) - radius) <= r
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) <= r
    return inside


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def rounded_triangle(points, radius):
    """The triangle through points, grown by radius with round corners."""
    edges = list(zip(points, points[1:] + points[:1]))

    def side(x, y, a, b):
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])

    def inside(x, y):
        signs = [side(x, y, a, b) for a, b in edges]
        if all(s >= 0 for s in signs) or all(s <= 0 for s in signs):
            return True
        return min(segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in edges) <= radius
    return inside


def vertical_gradient(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return colour


def picture(layers):
    step = 1.0 / SAMPLES
    offsets = [step * (i + 0.5) for i in range(SAMPLES)]

    def pixel(x, y):
        r = g = b = a = 0.0
        for shape, colour in layers:
            hits = sum(1 for oy in offsets for ox in offsets if shape(x + ox, y + oy))
            if not hits:
                continue
            cr, cg, cb, ca = colour(x + 0.5, y + 0.5) if callable(colour) else colour
            alpha = hits / (SAMPLES * SAMPLES) * ca / 255.0
            out = alpha + a * (1 - alpha)
            if out > 0:
                r = (cr * alpha + r * a * (1 - alpha)) / out
                g = (cg * alpha + g * a * (1 - alpha)) / out
                b = (cb * alpha + b * a * (1 - alpha)) / out
            a = out
        return (round(r), round(g), round(b), round(a * 255))
    return pixel


WHITE = (255, 255, 255, 255)


def round_badge(light, dark, border):
    return [(circle(32, 32, 29.5), border),
            (circle(32, 32, 28.5), vertical_gradient(light, dark, 4, 60))]


def help_faq():
    return picture(round_badge((92, 160, 225), (36, 104, 176), (28, 82, 140, 255)) + [
        (arc(32, 24.5, 8.5, 180, 420, 4.2), WHITE),
        (capsule(36.25, 31.9, 32, 35.5, 4.2), WHITE),
        (capsule(32, 35.5, 32, 37.5, 4.2), WHITE),
        (circle(32, 47, 4.6), WHITE)])


def question():
    """The thumbnail of a package that shows none: a grey badge with a question mark."""
    return picture(round_badge((176, 180, 188), (120, 126, 136), (96, 100, 110, 255)) + [
        (arc(32, 24.5, 8.5, 180, 420, 4.2), WHITE),
        (capsule(36.25, 31.9, 32, 35.5, 4.2), WHITE),
        (capsule(32, 35.5, 32, 37.5, 4.2), WHITE),
        (circle(32, 47, 4.6), WHITE)])


def information():
    return picture(round_badge((92, 160, 225), (36, 104, 176), (28, 82, 140, 255)) + [
        (circle(32, 18.5, 4.6), WHITE),
        (capsule(32, 29, 32, 46, 4.2), WHITE)])


def error():
    return picture(round_badge((232, 96, 88), (190, 44, 40), (150, 30, 28, 255)) + [
        (capsule(23, 23, 41, 41, 4.2), WHITE),
        (capsule(41, 23, 23, 41, 4.2), WHITE)])


def warning():
    corners = [(32, 8.5), (57, 53), (7, 53)]
    ink = (58, 52, 40, 255)
    return picture([
        (rounded_triangle(corners, 5), (196, 140, 20, 255)),
        (rounded_triangle(corners, 4), vertical_gradient((255, 214, 92), (244, 176, 36), 4, 58)),
        (capsule(32, 24, 32, 38, 3.8), ink),
        (circle(32, 46.5, 4), ink)])


def toggle(on):
    """The switch drawn at twice its 45 x 21 size: a pill with the knob at its end."""
    width, height = 90, 42
    track = (52, 168, 83) if on else (217, 83, 79)
    edge = tuple(round(c * 0.78) for c in track) + (255,)
    knob_x = width - height / 2 if on else height / 2
    return picture([
        (rounded_rect(1, 1, width - 1, height - 1, height / 2 - 1), edge),
        (rounded_rect(2.5, 2.5, width - 2.5, height - 2.5, height / 2 - 2.5),
         vertical_gradient(tuple(min(255, c + 28) for c in track), track, 2, height - 2)),
        (circle(knob_x, height / 2 + 1, 15.5), (0, 0, 0, 40)),
        (circle(knob_x, height / 2, 15), (250, 250, 250, 255))])


def log_sheet():
    """A written page with a folded corner: coloured lines for errors, warnings and informations."""
    def page(x0, y0, x1, y1, radius, fold):
        body = rounded_rect(x0, y0, x1, y1, radius)
        return lambda x, y: body(x, y) and x - y <= x1 - fold - y0
    ink = [(24, (220, 40, 36, 255)), (32, (240, 130, 40, 255)), (40, (0, 150, 214, 255)),
           (48, (120, 124, 130, 255))]
    layers = [
        (page(9.5, 3.5, 54.5, 60.5, 4, 15), (96, 104, 116, 255)),
        (page(11, 5, 53, 59, 3, 14.4), vertical_gradient((255, 255, 255), (232, 236, 242), 5, 59)),
        (rounded_triangle([(40.5, 5), (40.5, 17.5), (53, 17.5)], 0.75), (96, 104, 116, 255)),
        (rounded_triangle([(41.5, 7), (41.5, 16.5), (51, 16.5)], 0.5), (214, 220, 228, 255))]
    return picture(layers + [(capsule(18.5, y, 45.5 if i % 2 else 40, y, 2.3), colour)
                             for i, (y, colour) in enumerate(ink)])

def borders(x, y):
    outer = 4 <= x < 60 and 4 <= y < 60
    inner = 10 <= x < 54 and 10 <= y < 54
    if outer and not inner:
        return (70, 90, 120, 255)
    if inner and (x == 31 or x == 32 or y == 31 or y == 32) and (x + y) % 6 < 3:
        return (70, 90, 120, 160)
    return (0, 0, 0, 0)


ICONS = {
    "Korvane/help_faq.png": (64, 64, help_faq),
    "Korvane/Warning.png": (64, 64, warning),
    "Korvane/Error.png": (64, 64, error),
    "Korvane/Information.png": (64, 64, information),
    "Toggle/toggle_green.png": (90, 42, lambda: toggle(True)),
    "Toggle/toggle_red.png": (90, 42, lambda: toggle(False)),
    "Korvane/Log.png": (64, 64, log_sheet),
    # Picture of the generated back tiles and of the fill information tools.
    "Korvane/borders.png": (64, 64, lambda: borders),
    "Korvane/Question.png": (64, 64, question),
    # Stands in for a tile that names no picture.
    "Korvane/Transparent.png": (64, 64, lambda: lambda x, y: (0, 0, 0, 0)),
}


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    write_png(out / "Korvane" / "die.png", 64, 64, die)
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
