#!/usr/bin/env python3
"""Draws the demo's coin (game/data/spr_coin.png): a 16x16 gold disc with a
darker rim and a light glint. Run it again after changing the drawing."""
import sys

from png_write import write_png

SIZE = 16


def pixel(x, y):
    dx, dy = x - 7.5, y - 7.5
    d = (dx * dx + dy * dy) ** 0.5
    if d > 7.5:
        return (0, 0, 0, 0)
    if d > 6.0:
        return (200, 130, 20, 255)  # rim
    if -4 <= dx <= -1 and -4 <= dy <= -2:
        return (255, 250, 200, 255)  # glint
    return (250, 200, 40, 255)


if __name__ == "__main__":
    write_png(sys.argv[1] if len(sys.argv) > 1 else "spr_coin.png", SIZE, SIZE, pixel)
