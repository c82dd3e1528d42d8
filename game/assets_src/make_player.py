#!/usr/bin/env python3
"""Draws the demo's player (game/data/spr_player.png): a 32x32 teal figure
with a dark outline and two eyes. Run it again after changing the drawing."""
import sys

from png_write import write_png

SIZE = 32


def pixel(x, y):
    # Body: a rounded block from (6, 4) to (25, 29).
    inside = 6 <= x <= 25 and 4 <= y <= 29
    corner = (x in (6, 25)) and (y in (4, 29))
    if not inside or corner:
        return (0, 0, 0, 0)
    if x in (6, 25) or y in (4, 29):
        return (20, 40, 50, 255)  # outline
    if 11 <= y <= 14 and (11 <= x <= 13 or 18 <= x <= 20):
        return (250, 250, 250, 255)  # eyes
    if y >= 24 and 14 <= x <= 17:
        return (20, 40, 50, 255)  # gap between the legs
    return (40, 190, 180, 255)


if __name__ == "__main__":
    write_png(sys.argv[1] if len(sys.argv) > 1 else "spr_player.png", SIZE, SIZE, pixel)
