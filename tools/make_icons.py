#!/usr/bin/env python3
"""Draws the program's own small icons as PNG files (no external tools needed)."""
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


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    (out / "Korvane").mkdir(parents=True, exist_ok=True)
    write_png(out / "Korvane" / "die.png", 64, 64, die)
