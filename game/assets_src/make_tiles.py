#!/usr/bin/env python3
"""Draws the demo's tile set (game/data/ts_ground.png): four 32x32 tiles in a
row — empty, grass, dirt, brick. Run it again after changing the drawing."""
import sys

from png_write import write_png

TILE = 32
COLS = 4


def pixel(tile, x, y):
    if tile == 0:
        return (0, 0, 0, 0)
    if tile == 1:  # grass top over dirt
        if y < 8:
            shade = 20 if (x // 4 + y // 2) % 2 else 0
            return (60 + shade, 170 + shade, 60, 255)
        return (120, 80, 40, 255)
    if tile == 2:  # dirt with dark specks
        speck = (x * 7 + y * 13) % 11 == 0
        return (90, 60, 30, 255) if speck else (120, 80, 40, 255)
    # brick: mortar lines every 8 rows, staggered joints
    if y % 8 == 0:
        return (200, 200, 190, 255)
    offset = 8 if (y // 8) % 2 else 0
    if (x + offset) % 16 == 0:
        return (200, 200, 190, 255)
    return (170, 60, 50, 255)


def main(path):
    write_png(path, TILE * COLS, TILE, lambda x, y: pixel(x // TILE, x % TILE, y))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "ts_ground.png")
