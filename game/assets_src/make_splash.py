#!/usr/bin/env python3
"""Writes the window's start-up picture, splash.png, from the game's own
splash sprite as make_art.py drew it.

    make_splash.py SPLASH_SPRITE_PNG ROOM_FILE OUT_PNG

The shell shows splash.png (looked for beside the game file) while the game
loads, scaled to the window at its own aspect ratio. The picture is a
1280 x 720 frame in the title room's colour with the sprite at its own size
in the middle: what the title's opening shows next in a 1280 x 720 window,
so the window goes from one to the other without a jump.
"""
import sys

from PIL import Image

WIDTH, HEIGHT = 1280, 720


def room_colour(room_file):
    with open(room_file, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2 and parts[0] == "colour" and parts[1].startswith("#"):
                v = parts[1][1:]
                return tuple(int(v[i:i + 2], 16) for i in (0, 2, 4))
    return (0, 0, 0)


def main(sprite_png, room_file, out_png):
    sprite = Image.open(sprite_png).convert("RGBA")
    frame = Image.new("RGBA", (WIDTH, HEIGHT), room_colour(room_file) + (255,))
    frame.alpha_composite(sprite, ((WIDTH - sprite.width) // 2, (HEIGHT - sprite.height) // 2))
    frame.convert("RGB").save(out_png)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
