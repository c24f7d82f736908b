#!/usr/bin/env python3
"""Draws the pictures of the warning pages in data/html/images: two boards of different
games joining (xover.png) and the rich-text editor's toolbar (editor_toolbar.png)."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import picture, rounded_rect, write_png  # noqa: E402

INK = (58, 62, 72, 255)
PAPER = (250, 248, 242, 255)


def cells(x0, y0, columns, rows, size, gap, colour):
    shapes = []
    for row in range(rows):
        for column in range(columns):
            x = x0 + column * (size + gap)
            y = y0 + row * (size + gap)
            shapes.append((rounded_rect(x, y, x + size, y + size, 3), colour))
    return shapes


def xover():
    """Green tiles of the project's game, blue tiles of another game brought in beside them."""
    return picture([(rounded_rect(0, 0, 199, 99, 8), PAPER)]
                   + cells(12, 14, 4, 3, 20, 4, (86, 156, 92, 255))
                   + cells(112, 38, 3, 2, 20, 4, (70, 120, 200, 255)))


def editor_toolbar():
    """A row of buttons over the first lines of a text."""
    shapes = [(rounded_rect(0, 0, 199, 79, 8), PAPER), (rounded_rect(6, 6, 193, 26, 4), (222, 226, 234, 255))]
    for i in range(6):
        x = 10 + i * 26
        shapes.append((rounded_rect(x, 9, x + 20, 23, 3), (120, 132, 160, 255)))
    for i, width in enumerate((170, 150, 120)):
        y = 36 + i * 13
        shapes.append((rounded_rect(12, y, 12 + width, y + 5, 2), INK))
    return picture(shapes)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "html" / "images"
    folder.mkdir(parents=True, exist_ok=True)
    write_png(folder / "xover.png", 200, 100, xover())
    write_png(folder / "editor_toolbar.png", 200, 80, editor_toolbar())


if __name__ == "__main__":
    main()
