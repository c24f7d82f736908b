#!/usr/bin/env python3
"""Draws the pictures of the recent projects table and the file dialogs with the shapes of
make_icons: the pin, the clock, the disk error, the card icon, the revert arrow, the save
disk, the eleven coffee cups of the donation banner and the coffee cursor (Coffee.cur)."""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import (arc, capsule, circle, picture, rounded_rect, rounded_triangle,  # noqa: E402
                        vertical_gradient, write_png)

WHITE = (255, 255, 255, 255)
INK = (58, 62, 72, 255)


def pin():
    """A red push pin leaning to the right."""
    red = (210, 40, 44, 255)
    return picture([
        (capsule(30, 36, 14, 54, 2.2), (120, 124, 132, 255)),
        (rounded_triangle([(24, 20), (44, 40), (20, 44)], 2), red),
        (capsule(34, 16, 48, 30, 7), red),
        (circle(44, 16, 6), (236, 90, 90, 255)),
    ])


def date_time():
    """A clock face with its hands at ten past ten."""
    return picture([
        (circle(32, 32, 28), (40, 96, 170, 255)),
        (circle(32, 32, 24), vertical_gradient((255, 255, 255), (226, 234, 244), 8, 56)),
        (capsule(32, 32, 22, 22, 2.6), INK),
        (capsule(32, 32, 44, 24, 2.2), INK),
        (circle(32, 32, 3), (210, 40, 44, 255)),
    ])


def disk_error():
    """A grey disk with a red cross, for a project file that is missing."""
    return picture([
        (rounded_rect(1.5, 2.5, 20.5, 21.5, 2.5), (96, 104, 116, 255)),
        (rounded_rect(5.5, 2.5, 16.5, 9, 1), (214, 220, 228, 255)),
        (rounded_rect(4.5, 12, 17.5, 21.5, 1), WHITE),
        (circle(17, 17, 6.5), (200, 36, 36, 255)),
        (capsule(14.5, 14.5, 19.5, 19.5, 1.2), WHITE),
        (capsule(19.5, 14.5, 14.5, 19.5, 1.2), WHITE),
    ])


def revert():
    """An arrow turning back to the left."""
    blue = (30, 110, 210, 255)
    return picture([
        (arc(34, 34, 18, 180, 450, 4.5), blue),
        (rounded_triangle([(6, 34), (26, 34), (16, 20)], 1), blue),
    ])


def save():
    """A blue floppy disk."""
    return picture([
        (rounded_rect(6, 6, 58, 58, 5), (30, 80, 160, 255)),
        (rounded_rect(16, 6, 46, 24, 1.5), (214, 220, 228, 255)),
        (rounded_rect(36, 9, 42, 21, 1), (30, 80, 160, 255)),
        (rounded_rect(14, 32, 50, 56, 2), WHITE),
        (capsule(19, 40, 45, 40, 1.2), (170, 178, 190, 255)),
        (capsule(19, 47, 45, 47, 1.2), (170, 178, 190, 255)),
    ])


CUP_COLOURS = [(120, 72, 40), (150, 90, 50), (96, 60, 36), (170, 110, 70), (132, 84, 52), (110, 66, 40),
               (160, 100, 60), (140, 80, 44), (104, 64, 44), (176, 122, 80), (90, 56, 30)]


def coffee(number):
    """A cup of coffee on its saucer, with steam; each picture has its own cup colour."""
    cup = CUP_COLOURS[(number - 1) % len(CUP_COLOURS)] + (255,)
    steam = (180, 184, 190, 200)
    cup_body = rounded_rect(34, 28, 104, 86, 14)
    return picture([
        (rounded_rect(20, 84, 124, 96, 6), (200, 200, 206, 255)),
        (arc(104, 52, 12, -90, 90, 4), cup),
        (lambda x, y: cup_body(x, y) and y >= 28, cup),
        (rounded_rect(38, 28, 100, 36, 3), (70, 40, 20, 255)),
        (arc(56, 14, 6, 90, 270, 2.2), steam),
        (arc(56, 26, 6, -90, 90, 2.2), steam),
        (arc(78, 12, 6, 90, 270, 2.2), steam),
        (arc(78, 24, 6, -90, 90, 2.2), steam),
    ])


def write_cursor(path, size, pixel):
    """A Windows cursor file holding one 32-bit picture with its hot spot at the top left."""
    rows = []
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            r, g, b, a = pixel(x, y)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_row = b"\0" * (((size + 31) // 32) * 4)
    bitmap = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    bitmap += b"".join(rows) + mask_row * size
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 1, len(bitmap), 6 + 16)
    Path(path).write_bytes(header + entry + bitmap)


ICONS = {
    "Korvane/Pin.png": (64, 64, pin),
    "Korvane/date_time.png": (64, 64, date_time),
    "Korvane/Disk Error 24.png": (24, 24, disk_error),
    "Korvane/revert.png": (64, 64, revert),
    "Korvane/Save.png": (64, 64, save),
}


if __name__ == "__main__":
    root = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources"
    for name, (width, height, make) in ICONS.items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        write_png(out / name, width, height, make())
    (out / "Coffee").mkdir(parents=True, exist_ok=True)
    for number in range(1, 12):
        write_png(out / "Coffee" / f"coffee{number:02d}.png", 144, 104, coffee(number))
    data = Path(sys.argv[2]) if len(sys.argv) > 2 else root / "data" / "Ressources"
    data.mkdir(parents=True, exist_ok=True)
    small = coffee(1)
    write_cursor(data / "Coffee.cur", 32, lambda x, y: small(x * 4.5, y * 4.5 - 20) if y * 4.5 >= 20 else (0, 0, 0, 0))
