#!/usr/bin/env python3
"""Draws the demo's tile set (game/data/ts_ground.png): four 32x32 tiles in a
row — empty, grass, dirt, brick. Run it again after changing the drawing."""
import struct
import sys
import zlib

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
    width, height = TILE * COLS, TILE
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x // TILE, x % TILE, y))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "ts_ground.png")
