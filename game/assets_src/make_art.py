#!/usr/bin/env python3
"""Draws the game's pictures with Pillow: every sprite of game/data/sprites.txt
as a horizontal strip of its frames, and the backgrounds of assets.json.

    make_art.py DATA_DIR OUT_DIR

Writes OUT_DIR/sprites/<name>.png and OUT_DIR/backgrounds/<name>.png. One
palette, hard pixel edges, a dark outline: pictures that read at 1x. Random
details come from generators seeded by the sprite's name, so every run draws
the same pixels.
"""
import hashlib
import json
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

# The palette: every colour the pictures use.
P = {
    "ink": (26, 28, 44), "navy": (41, 54, 111), "blue": (59, 93, 201), "sky": (65, 166, 246),
    "cyan": (115, 239, 247), "white": (244, 244, 244), "grey": (148, 176, 194), "slate": (86, 108, 134),
    "dusk": (51, 60, 87), "plum": (93, 39, 93), "red": (177, 62, 83), "orange": (239, 125, 87),
    "yellow": (255, 205, 117), "lime": (167, 240, 112), "green": (56, 183, 100), "teal": (37, 113, 121),
    "brown": (122, 74, 42), "tan": (184, 118, 62), "umber": (74, 47, 31), "pink": (240, 150, 190),
}
HUES = ["blue", "sky", "cyan", "plum", "red", "orange", "yellow", "lime", "green", "teal", "pink", "tan"]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def rgba(name, alpha=255):
    return P[name] + (alpha,)


def seeded(name):
    return random.Random(int(hashlib.sha1(name.encode()).hexdigest()[:12], 16))


def hue_of(name, k=0):
    return HUES[(int(hashlib.sha1(name.encode()).hexdigest()[:6], 16) + k) % len(HUES)]


def font(size):
    return ImageFont.truetype(FONT, size)


def box(d, x0, y0, x1, y1, fill, outline="ink"):
    d.rectangle([x0, y0, x1, y1], fill=rgba(fill), outline=rgba(outline))


def rbox(d, x0, y0, x1, y1, fill, outline="ink", r=3):
    d.rounded_rectangle([x0, y0, x1, y1], radius=r, fill=rgba(fill), outline=rgba(outline))


def text_centre(d, w, h, s, size, fill="white"):
    f = font(size)
    l, t, r, b = d.textbbox((0, 0), s, font=f)
    d.text(((w - (r - l)) / 2 - l, (h - (b - t)) / 2 - t), s, font=f, fill=rgba(fill))


# ---- Styles: each draws one frame (index k of n) into a w x h image ----

def hero(d, w, h, k, n, name):
    facing_left = name.endswith("left")
    step = [0, 1, 0, -1][k % 4]
    # legs
    box(d, 4, 18, 6, 23 - max(step, 0), "navy")
    box(d, 9, 18, 11, 23 - max(-step, 0), "navy")
    # suit (drawn white-ish so the game's suit tint shows) and pack
    rbox(d, 3, 9, 12, 19, "white", r=2)
    box(d, 12 if not facing_left else 1, 10, 14 if not facing_left else 3, 17, "grey")
    # helmet and visor
    d.ellipse([3, 1, 13, 11], fill=rgba("white"), outline=rgba("ink"))
    vx = 8 if not facing_left else 4
    d.rectangle([vx, 4, vx + 4, 7], fill=rgba("sky"), outline=rgba("ink"))
    d.point((vx + 3 if not facing_left else vx + 1, 5), fill=rgba("cyan"))


def block(d, w, h, k, n, name):
    box(d, 0, 0, w - 1, h - 1, "slate")
    d.line([1, 1, w - 2, 1], fill=rgba("grey"))
    d.line([1, 1, 1, h - 2], fill=rgba("grey"))
    d.rectangle([4, 4, w - 5, h - 5], outline=rgba("dusk"))


def ground(d, w, h, k, n, name):
    """The surface: soil under a strip of grass."""
    box(d, 0, 0, w - 1, h - 1, "umber", "umber")
    r = seeded(name)
    for _ in range(10):
        x, y = r.randrange(w), r.randrange(2, h)
        d.point((x, y), fill=rgba("brown"))
    d.rectangle([0, 0, w - 1, 2], fill=rgba("green"))
    d.line([0, 3, w - 1, 3], fill=rgba("teal"))


def ground_deep(d, w, h, k, n, name):
    """Soil under other soil: the surface's umber with brown specks over the
    whole cell and no grass, so it meets the cells above and below without a
    seam or a line."""
    box(d, 0, 0, w - 1, h - 1, "umber", "umber")
    r = seeded(name)
    for _ in range(12):
        d.point((r.randrange(w), r.randrange(h)), fill=rgba("brown"))


def dirt(d, w, h, k, n, name):
    box(d, 0, 0, w - 1, h - 1, "brown")
    r = seeded(name)
    for _ in range(8):
        x, y = r.randrange(1, w - 2), r.randrange(1, h - 2)
        d.rectangle([x, y, x + 1, y], fill=rgba("tan"))


def rock(d, w, h, k, n, name):
    box(d, 0, 0, w - 1, h - 1, "grey")
    d.line([3, 2, 7, 7, 5, 12], fill=rgba("dusk"))
    d.line([7, 7, 12, 9, 13, 14], fill=rgba("dusk"))
    d.line([1, 1, w - 2, 1], fill=rgba("white"))


def lava(d, w, h, k, n, name):
    box(d, 0, 0, w - 1, h - 1, "red", "red")
    for row in range(0, h, 4):
        phase = (row // 4 + k) % 4
        for x in range(phase * 2, w, 8):
            d.rectangle([x, row, x + 3, row + 1], fill=rgba("orange"))
    for x in range(0, w, 8):
        y = 1 + int(1.5 * math.sin((x + k * 4) / 5))
        d.rectangle([x, 0, x + 5, y], fill=rgba("yellow"))


def water(d, w, h, k, n, name):
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba("blue", 170))
    for x in range(w):
        y = int(1 + math.sin((x + k * 4) * math.pi / 8))
        d.point((x, y), fill=rgba("cyan", 220))
    d.line([2, 8 + k % 2, 6, 8 + k % 2], fill=rgba("sky", 200))


def acorn(d, w, h, k, n, name):
    tilt = [-1, 0, 1, 0][k % 4]
    d.ellipse([3 + tilt, 5, 12 + tilt, 15], fill=rgba("tan"), outline=rgba("ink"))
    d.chord([2, 2, 13, 10], 180, 360, fill=rgba("umber"), outline=rgba("ink"))
    d.line([7, 0, 8, 3], fill=rgba("umber"))
    d.point((6 + tilt, 9), fill=rgba("yellow"))
    d.point((11, 4), fill=rgba("cyan"))


def acorn_icon(d, w, h, k, n, name):
    # The counter's acorn, 9 x 9 about its centre: the HUD draws it four times
    # as large and turned, with the count beside it.
    d.line([4, 0, 4, 1], fill=rgba("umber"))
    d.ellipse([1, 3, 7, 8], fill=rgba("tan"), outline=rgba("ink"))
    d.chord([0, 1, 8, 6], 180, 360, fill=rgba("umber"), outline=rgba("ink"))
    d.point((3, 5), fill=rgba("yellow"))


def ball(d, w, h, k, n, name):
    d.ellipse([0, 0, w - 1, h - 1], fill=rgba("red"), outline=rgba("ink"))
    d.line([w // 2, 1, w // 2, h - 2], fill=rgba("white"))
    d.arc([6, 2, w - 7, h - 3], 90, 270, fill=rgba("white"))
    d.ellipse([7, 6, 12, 10], fill=rgba("orange"))


def eye(d, x, y, big=False):
    r = 2 if big else 1
    d.ellipse([x - r, y - r, x + r + 1, y + r + 1], fill=rgba("white"), outline=rgba("ink"))
    d.point((x + (1 if big else 0), y), fill=rgba("ink"))


def creature(d, w, h, k, n, name):
    """Each species by its kind of body; frames bob, flap or sway."""
    kind = name[4:]
    body, accent = hue_of(name), hue_of(name, 5)
    bob = k % 2
    if kind in ("pine_tree", "palm_tree", "jelly_tree", "ninja_tree", "fruit_tree", "tree", "big_one"):
        box(d, w // 2 - 4, h // 2, w // 2 + 3, h - 1, "brown")
        if kind == "pine_tree":
            for i in range(3):
                y0 = 2 + i * (h // 5)
                d.polygon([(w // 2, y0), (w - 4 - i * 2 + 2 * (i == 0), y0 + h // 3), (3 + i * 2, y0 + h // 3)],
                          fill=rgba("teal" if k else "green"), outline=rgba("ink"))
        elif kind == "palm_tree":
            box(d, w // 2 - 2, 14, w // 2 + 1, h - 1, "tan")
            for dx in (-1, 1):
                d.chord([w // 2 - 2 + dx * 14 - 12, 2 + bob, w // 2 + dx * 14 + 12, 22 + bob], 180, 360,
                        fill=rgba("lime"), outline=rgba("ink"))
        elif kind == "jelly_tree":
            d.ellipse([4, 2 + bob, w - 5, h // 2 + 6], fill=rgba("pink", 200), outline=rgba("plum"))
            for x in range(10, w - 8, 8):
                d.line([x, h // 2 + 4, x + (2 if k else -2), h // 2 + 14], fill=rgba("pink"))
        elif kind == "big_one":
            d.ellipse([2, 8, w - 3, h - 6], fill=rgba("grey", 160), outline=rgba("slate"))
            eye(d, w - 14, 22, True)
        else:
            d.ellipse([2, 2, w - 3, h // 2 + 10], fill=rgba("green" if kind != "ninja_tree" else "dusk"),
                      outline=rgba("ink"))
            if kind == "fruit_tree":
                for x, y in ((12, 14), (28, 10), (20, 24), (34, 22)):
                    d.ellipse([x, y, x + 4, y + 4], fill=rgba("orange"))
            if kind == "ninja_tree":
                d.rectangle([8, 16, w - 9, 19], fill=rgba("red"))
                eye(d, 16, 14)
                eye(d, w - 17, 14)
    elif kind in ("strewed_mushroom", "pan_mushroom"):
        box(d, w // 2 - 3, h // 2, w // 2 + 2, h - 1, "white")
        cap = "red" if kind == "strewed_mushroom" else "tan"
        d.chord([1, 4 + bob, w - 2, h // 2 + 8 + bob], 180, 360, fill=rgba(cap), outline=rgba("ink"))
        d.point((7, 9 + bob), fill=rgba("white"))
        d.point((15, 7 + bob), fill=rgba("white"))
    elif kind in ("bush", "conrolias", "venus_mousetrap"):
        d.ellipse([1, 8, w - 2, h - 1], fill=rgba("green"), outline=rgba("ink"))
        if kind == "venus_mousetrap":
            gap = 2 + 2 * k
            d.chord([4, 2, w - 5, 14], 180, 360, fill=rgba("red"), outline=rgba("ink"))
            d.chord([4, 2 + gap, w - 5, 14 + gap], 0, 180, fill=rgba("red"), outline=rgba("ink"))
        elif kind == "conrolias":
            for x in (6, 12, 18):
                d.ellipse([x - 2, 4 + (x % 4) + bob, x + 2, 8 + (x % 4) + bob], fill=rgba("yellow"))
        else:
            d.point((8, 14), fill=rgba("lime"))
            d.point((15, 12), fill=rgba("lime"))
    elif kind in ("glow_fish", "fat_lip_female", "fat_lip_male", "electric_eel", "lava_serpent", "sharanarc"):
        if kind in ("electric_eel", "lava_serpent", "sharanarc"):
            colour = {"electric_eel": "yellow", "lava_serpent": "orange", "sharanarc": "plum"}[kind]
            pts = [(x, h // 2 + int(5 * math.sin((x + k * 6) / 5))) for x in range(2, w - 4, 2)]
            d.line(pts, fill=rgba("ink"), width=7)
            d.line(pts, fill=rgba(colour), width=5)
            eye(d, w - 6, pts[-1][1] - 1, big=h > 40)
            if kind == "lava_serpent" and k:  # the mouth opens over frames 1-4
                mx, my = w - 4, pts[-1][1] + 4
                d.polygon([(mx - 10, my), (mx, my - 2 * k), (mx, my + 2 * k)], fill=rgba("red"), outline=rgba("ink"))
        else:
            d.ellipse([3, 6 + bob, w - 5, h - 6 + bob], fill=rgba(body), outline=rgba("ink"))
            d.polygon([(3, h // 2 + bob), (0, 6 + bob), (0, h - 6 + bob)], fill=rgba(body), outline=rgba("ink"))
            eye(d, w - 9, h // 2 - 2 + bob)
            if kind.startswith("fat_lip"):
                d.ellipse([w - 6, h // 2 + bob, w - 1, h // 2 + 4 + bob], fill=rgba("pink"), outline=rgba("ink"))
            else:
                d.ellipse([w // 2 - 2, 3 + bob, w // 2 + 2, 7 + bob], fill=rgba("yellow"))
    elif kind in ("balloon_squid", "pixie", "bulbous_elf"):
        if kind == "balloon_squid":
            d.ellipse([4, 1 + bob, w - 5, h // 2 + 4 + bob], fill=rgba("pink"), outline=rgba("ink"))
            for x in range(7, w - 6, 4):
                d.line([x, h // 2 + 4 + bob, x + (1 if k else -1), h - 2], fill=rgba("plum"))
            eye(d, w // 2 - 3, h // 3 + bob)
            eye(d, w // 2 + 3, h // 3 + bob)
        else:
            skin = "lime" if kind == "pixie" else "tan"
            d.ellipse([w // 2 - 4, 4 + bob, w // 2 + 4, 12 + bob], fill=rgba(skin), outline=rgba("ink"))
            box(d, w // 2 - 3, 12 + bob, w // 2 + 2, h - 3, "teal" if kind == "pixie" else "red")
            eye(d, w // 2 + 1, 8 + bob)
            if kind == "pixie":
                d.ellipse([2, 8 - bob, w // 2 - 3, 14 - bob], fill=rgba("cyan", 160))
                d.ellipse([w // 2 + 3, 8 - bob, w - 3, 14 - bob], fill=rgba("cyan", 160))
    elif kind in ("bat", "bat_flight"):
        flap = (k % 3) * 3
        d.polygon([(w // 2, 10), (1, 4 + flap), (5, 16), (w // 2, 14)], fill=rgba("dusk"), outline=rgba("ink"))
        d.polygon([(w // 2, 10), (w - 2, 4 + flap), (w - 6, 16), (w // 2, 14)], fill=rgba("dusk"), outline=rgba("ink"))
        d.ellipse([w // 2 - 4, 8, w // 2 + 4, 17], fill=rgba("plum"), outline=rgba("ink"))
        d.point((w // 2 - 2, 11), fill=rgba("red"))
        d.point((w // 2 + 2, 11), fill=rgba("red"))
    elif kind in ("sea_woodlouse", "lava_crab", "spider"):
        colour = {"sea_woodlouse": "slate", "lava_crab": "red", "spider": "ink"}[kind]
        for i in range(4):
            x = 4 + i * (w - 8) // 3
            d.line([x, h // 2 + 2, x + (2 if (i + k) % 2 else -2), h - 2], fill=rgba("ink"))
        d.ellipse([2, 6 + bob, w - 3, h - 5 + bob], fill=rgba(colour), outline=rgba("ink"))
        eye(d, w - 8, 10 + bob)
        if kind == "lava_crab":
            d.ellipse([0, 2, 6, 8], fill=rgba("orange"), outline=rgba("ink"))
            d.ellipse([w - 7, 2, w - 1, 8], fill=rgba("orange"), outline=rgba("ink"))
    elif kind in ("stink_bomb", "slime_ball", "rock_monster", "crystal_beast"):
        colour = {"stink_bomb": "lime", "slime_ball": "green", "rock_monster": "grey", "crystal_beast": "cyan"}[kind]
        squash = bob * 2
        d.ellipse([2, 4 + squash, w - 3, h - 1], fill=rgba(colour), outline=rgba("ink"))
        if kind == "crystal_beast":
            for x in (6, 12, 18):
                d.polygon([(x - 3, 8 + squash), (x, 1 + squash), (x + 3, 8 + squash)], fill=rgba("white"),
                          outline=rgba("blue"))
        if kind == "stink_bomb" and k:
            d.arc([4, 0, 10, 6], 180, 360, fill=rgba("lime"))
        eye(d, w // 2 - 3, h // 2 + squash // 2)
        eye(d, w // 2 + 3, h // 2 + squash // 2)
    else:
        # walkers: goat, furry beast, wolf, chicken, dinosaurs, dragon, toad
        colour = {"goat": "white", "furry_beast": "tan", "spirit_wolf": "sky", "giant_chicken": "yellow",
                  "brachiosaurus": "green", "dragon": "red", "miner_toad": "lime"}.get(kind, body)
        leg = 2 if k % 2 else -2
        top = h // 3 if h > 40 else 8
        d.ellipse([3, top, w - 6, h - 6], fill=rgba(colour), outline=rgba("ink"))
        for x in (7, w - 12):
            d.line([x, h - 7, x + leg, h - 1], fill=rgba("ink"), width=2)
        if kind in ("brachiosaurus", "giant_chicken", "dragon"):
            d.line([w - 10, top + 4, w - 6, 4], fill=rgba("ink"), width=5)
            d.line([w - 10, top + 4, w - 6, 4], fill=rgba(colour), width=3)
            d.ellipse([w - 10, 0, w - 1, 8], fill=rgba(colour), outline=rgba("ink"))
            eye(d, w - 4, 3)
            if kind == "dragon":
                d.polygon([(w // 2, top + 2), (w // 2 - 10, 2 + k * 4), (w // 2 - 4, top + 2)], fill=rgba("orange"),
                          outline=rgba("ink"))
            if kind == "giant_chicken":
                d.polygon([(w - 1, 3), (w + 0, 6), (w - 3, 5)], fill=rgba("orange"))
        else:
            d.ellipse([w - 11, top - 4, w - 1, top + 6], fill=rgba(colour), outline=rgba("ink"))
            eye(d, w - 5, top)
            if kind == "miner_toad":
                d.rectangle([w - 10, top - 6, w - 3, top - 3], fill=rgba("yellow"), outline=rgba("ink"))
            if kind == "goat":
                d.arc([w - 12, top - 9, w - 5, top - 1], 180, 300, fill=rgba("grey"))


# The tools' icons (16 x 16): the gear menu draws them in its cells, the log
# book in its entries and the rooms as pick-ups, each at its own origin and
# scale. Every picture keeps to the columns and rows that stay inside the
# narrowest gear-bar cell, the gear box's cell and the log book's entry box
# left of the entry's text (the label test holds them there).

def _icon(d, kind, xy, colour, alpha=255, outline=1):
    if kind == "rect":
        d.rectangle(xy, fill=rgba(colour, alpha), outline=rgba("ink"), width=outline)
    elif kind == "fill":
        d.rectangle(xy, fill=rgba(colour, alpha))
    elif kind == "ellipse":
        d.ellipse(xy, fill=rgba(colour, alpha), outline=rgba("ink"), width=outline)
    elif kind == "poly":
        d.polygon(xy, fill=rgba(colour, alpha), outline=rgba("ink"), width=outline)
    elif kind == "line":
        d.line(xy, fill=rgba(colour, alpha), width=2)
    elif kind == "thin":
        d.line(xy, fill=rgba(colour, alpha), width=1)
    elif kind == "arc":
        d.arc(xy, 180, 360, fill=rgba(colour, alpha), width=3)
    elif kind == "dot":
        d.point(xy, fill=rgba(colour, alpha))


TOOL_PICTURES = {
    # A lift plate with two chevrons rising from its vents.
    "levitation_pad": [("rect", (1, 11, 12, 14), "slate"), ("fill", (3, 11, 4, 11), "cyan"),
                       ("fill", (9, 11, 10, 11), "cyan"), ("fill", (2, 12, 11, 12), "grey"),
                       ("line", (3, 5, 6, 2), "cyan"), ("line", (7, 2, 10, 5), "cyan"),
                       ("line", (3, 9, 6, 6), "sky"), ("line", (7, 6, 10, 9), "sky")],
    "shovel": [("line", (11, 2, 5, 10), "tan"), ("thin", (10, 1, 12, 3), "brown"),
               ("poly", ((2, 10), (7, 13), (4, 15), (1, 13)), "grey"), ("dot", (3, 12), "white")],
    # A face mask with its visor and the hose below.
    "oxygen_mask": [("thin", (2, 7, 11, 7), "slate"), ("ellipse", (3, 3, 10, 11), "grey"),
                    ("rect", (4, 5, 9, 8), "sky"), ("dot", (5, 6), "white"), ("fill", (6, 11, 7, 12), "slate"),
                    ("thin", (6, 13, 8, 14), "slate"), ("thin", (8, 13, 9, 13), "slate")],
    # A ray gun: body, red emitter, grip and a fin.
    "mining_laser": [("rect", (2, 6, 9, 9), "slate"), ("rect", (9, 7, 11, 8), "red"), ("rect", (3, 9, 5, 13), "dusk"),
                     ("fill", (4, 5, 7, 5), "grey"), ("fill", (3, 7, 7, 7), "grey")],
    # A dinghy from the side: the fat tube, its seam, the upturned bow and an oar.
    "inflatable_raft": [("thin", (9, 2, 13, 8), "tan"),
                        ("poly", ((0, 7), (14, 5), (14, 9), (12, 12), (2, 12), (0, 10)), "orange"),
                        ("thin", (1, 9, 13, 9), "red"), ("fill", (2, 7, 9, 7), "yellow"), ("dot", (4, 11), "umber"),
                        ("dot", (8, 11), "umber")],
    "invisibility_cloak": [("poly", ((7, 2), (13, 14), (2, 14)), "plum"), ("thin", (7, 4, 5, 13), "pink"),
                           ("fill", (6, 2, 8, 3), "yellow")],
    # Two tanks on a harness, their nozzles firing.
    "jetpack": [("rect", (2, 2, 4, 10), "grey"), ("rect", (6, 2, 8, 10), "grey"), ("fill", (5, 4, 5, 8), "slate"),
                ("fill", (3, 3, 3, 5), "white"), ("fill", (7, 3, 7, 5), "white"), ("fill", (2, 11, 4, 11), "slate"),
                ("fill", (6, 11, 8, 11), "slate"), ("fill", (2, 12, 4, 13), "orange"), ("fill", (6, 12, 8, 13), "orange"),
                ("dot", (3, 14), "yellow"), ("dot", (7, 14), "yellow")],
    "electric_shield": [("poly", ((3, 3), (12, 3), (12, 8), (7, 14), (3, 8)), "sky"),
                        ("thin", (8, 4, 6, 8), "white"), ("thin", (6, 8, 9, 8), "white"), ("thin", (9, 8, 7, 12), "white")],
    "wooden_crates": [("rect", (3, 4, 12, 13), "tan"), ("thin", (4, 5, 11, 12), "brown"), ("thin", (11, 5, 4, 12), "brown")],
    # A brick of charge with its timer, taped, a fuse wire and its spark.
    "c4": [("rect", (2, 7, 11, 13), "red"), ("fill", (3, 11, 10, 11), "slate"), ("rect", (4, 8, 8, 10), "ink"),
           ("dot", (5, 9), "lime"), ("dot", (7, 9), "lime"), ("thin", (9, 7, 10, 4), "grey"), ("dot", (10, 3), "yellow"),
           ("dot", (11, 2), "orange")],
    # A red boot with a yellow flash and a small wing.
    "speed_boots": [("poly", ((4, 3), (8, 3), (8, 9), (11, 10), (11, 13), (4, 13)), "red"),
                    ("fill", (5, 12, 10, 12), "umber"), ("thin", (5, 6, 7, 8), "yellow"), ("thin", (7, 8, 6, 10), "yellow"),
                    ("fill", (2, 5, 3, 5), "white"), ("fill", (2, 7, 3, 7), "white")],
    # A hand-held ray with a green lens, two arrows pointing in.
    "shrinking_device": [("rect", (4, 6, 10, 12), "slate"), ("ellipse", (6, 7, 9, 10), "lime"), ("dot", (7, 8), "white"),
                         ("thin", (5, 2, 6, 4), "cyan"), ("thin", (10, 2, 9, 4), "cyan"), ("fill", (8, 12, 9, 12), "dusk")],
    "teleporter": [("ellipse", (3, 2, 12, 14), "plum"), ("ellipse", (5, 4, 10, 12), "cyan"), ("thin", (7, 5, 7, 11), "white")],
    "electric_magnet": [("arc", (3, 2, 12, 12), "red"), ("rect", (3, 8, 5, 13), "grey"), ("rect", (10, 8, 12, 13), "grey"),
                        ("dot", (7, 12), "cyan"), ("dot", (8, 13), "cyan")],
    # An upright key: the ring, the shaft and its bit, a spark beside it.
    "electric_key": [("ellipse", (4, 5, 9, 10), "yellow"), ("fill", (6, 7, 7, 8), "umber"),
                     ("fill", (6, 11, 7, 14), "yellow"), ("fill", (5, 11, 5, 14), "umber"),
                     ("fill", (8, 12, 9, 12), "yellow"), ("fill", (8, 14, 9, 14), "yellow"),
                     ("fill", (8, 11, 8, 11), "umber"), ("dot", (5, 6), "white"),
                     ("thin", (11, 5, 10, 7), "cyan"), ("thin", (10, 7, 11, 8), "cyan"), ("dot", (10, 9), "cyan")],
    # A torch: the handle with its switch, the head, the lit lens.
    "flashlight": [("rect", (3, 9, 7, 11), "slate"), ("dot", (5, 9), "red"),
                   ("poly", ((7, 8), (10, 6), (10, 14), (7, 12)), "grey"),
                   ("fill", (11, 7, 11, 13), "yellow"), ("dot", (8, 9), "white")],
    # A steel-plated raft with raised ends and a rail. The gear bar and the
    # log book draw it at its own size (scale 1), so its sprite is drawn
    # large (40 px), as big as the other tools show at their scales.
    "heat_resistant_raft": [("fill", (4, 4, 11, 4), "grey"), ("fill", (4, 4, 4, 7), "grey"), ("fill", (11, 4, 11, 7), "grey"),
                            ("poly", ((0, 5), (3, 8), (12, 8), (15, 5), (15, 10), (13, 13), (2, 13), (0, 10)), "red"),
                            ("fill", (2, 10, 13, 10), "yellow"), ("dot", (4, 12), "ink"), ("dot", (8, 12), "ink"),
                            ("dot", (11, 12), "ink"), ("dot", (1, 7), "orange"), ("dot", (14, 7), "orange")],
    # A desk fan: the round guard and its blades on a stand.
    "electric_fan": [("ellipse", (2, 1, 10, 9), "grey"), ("poly", ((6, 5), (4, 2), (6, 2)), "dusk"),
                     ("poly", ((6, 5), (9, 6), (8, 8)), "dusk"), ("poly", ((6, 5), (3, 7), (4, 8)), "dusk"),
                     ("dot", (6, 5), "white"), ("fill", (6, 10, 6, 12), "slate"), ("rect", (3, 12, 9, 14), "slate")],
    # A tube between two flanges, the light along its top.
    "pipe": [("rect", (1, 5, 10, 9), "grey"), ("fill", (2, 6, 9, 6), "white"), ("rect", (1, 4, 2, 10), "slate"),
             ("rect", (9, 4, 10, 10), "slate")],
}


def _scaled_shapes(shapes, f):
    # The 16-unit pictures on a canvas f times as large: each unit a block of
    # f pixels (rounded), lines and outlines as thick as their units.
    def edge(v):
        return round(v * f)

    def centre(v):
        return round(v * f + (f - 1) / 2)

    out = []
    for kind, xy, colour in shapes:
        if kind in ("rect", "fill", "ellipse", "arc"):
            xy = (edge(xy[0]), edge(xy[1]), edge(xy[2] + 1) - 1, edge(xy[3] + 1) - 1)
        elif kind == "poly":
            xy = tuple((centre(x), centre(y)) for x, y in xy)
        elif kind in ("line", "thin"):
            xy = tuple(centre(v) for v in xy)
        elif kind == "dot":
            kind, xy = "fill", (edge(xy[0]), edge(xy[1]), edge(xy[0] + 1) - 1, edge(xy[1] + 1) - 1)
        out.append((kind, xy, colour))
    return out


def tool(d, w, h, k, n, name):
    # Transparent around the picture: the gear menu draws it over its own
    # cell, whose colour marks the tool in hand.
    key = name[4:].replace("_icon", "")
    shapes = TOOL_PICTURES.get(key)
    if shapes is not None and w > 16:
        f = w / 16
        for kind, xy, colour in _scaled_shapes(shapes, f):
            if kind in ("line", "thin"):
                d.line(xy, fill=rgba(colour), width=round(f * (2 if kind == "line" else 1)))
            elif kind == "arc":
                d.arc(xy, 180, 360, fill=rgba(colour), width=round(3 * f))
            else:
                _icon(d, kind, xy, colour, outline=round(f))
        return
    if shapes is None:
        rbox(d, 0, 0, w - 1, h - 1, "dusk", r=3)
        initials = "".join(part[0] for part in key.split("_"))[:2].upper()
        text_centre(d, w, h, initials, 7, "white")
        return
    if key == "pipe" and k == 1:
        # The pipe's second frame is the vertical pipe: the picture turned on its diagonal.
        def turn(xy):
            return (xy[1], xy[0]) if len(xy) == 2 else (xy[1], xy[0], xy[3], xy[2])
        shapes = [(kind, turn(xy), colour) for kind, xy, colour in shapes]
    for kind, xy, colour in shapes:
        _icon(d, kind, xy, colour)


# ---- Tools in the hero's hand, drawn beside his sprite (16 x 24, origin top
# left). Each picture is drawn for the hero facing right; the left-facing
# frames are its mirror, moved by `shift` columns so that it sits at the
# mirrored place beside the hero for the offsets the hero draws it at.

def beside_hero(d, w, h, left, shift, draw_right):
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw_right(ImageDraw.Draw(im))
    if left:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
        d._image.alpha_composite(im, (max(shift, 0), 0), (max(-shift, 0), 0))
    else:
        d._image.alpha_composite(im)


def boots(left):
    # Frame k follows the hero's walking frame k: a red boot with a yellow
    # flash on each foot, the toe pointing the way he faces.
    def draw(d, w, h, k, n, name):
        step = [0, 1, 0, -1][k % 4]

        def right(p):
            for x0, lift in ((4, max(step, 0)), (9, max(-step, 0))):
                b = 23 - lift
                p.rectangle([x0 - 1, b - 3, x0 + 3, b - 1], fill=rgba("red"))
                p.rectangle([x0 + 4, b - 2, x0 + 4, b - 1], fill=rgba("red"))
                p.line([x0 - 1, b, x0 + 4, b], fill=rgba("ink"))
                p.line([x0, b - 2, x0 + 2, b - 2], fill=rgba("yellow"))
                p.line([x0 - 2, b - 3, x0 - 2, b - 2], fill=rgba("white"))
        beside_hero(d, w, h, left, 0, right)
    return draw


def held_flashlight(d, w, h, k, n, name):
    # Frame 0 left, 1 right: held out at hand height, the lens lit, clear of
    # the visor.
    def right(p):
        p.rectangle([3, 10, 4, 12], fill=rgba("white"), outline=rgba("ink"))  # the glove
        p.rectangle([5, 10, 10, 12], fill=rgba("slate"), outline=rgba("ink"))
        p.polygon([(10, 9), (12, 8), (12, 14), (10, 13)], fill=rgba("grey"), outline=rgba("ink"))
        p.line([13, 9, 13, 13], fill=rgba("yellow"))
        p.polygon([(14, 9), (15, 8), (15, 14), (14, 13)], fill=rgba("yellow", 170))
    beside_hero(d, w, h, k % 2 == 0, 2, right)


def held_magnet(d, w, h, k, n, name):
    # Frames 0 and 2 left, 1 and 3 right: the magnet's poles turned forward
    # and its pull as waves that move between the two frames it flickers
    # between.
    wave = (k // 2) % 2

    def right(p):
        p.arc([4, 3, 12, 12], 90, 270, fill=rgba("red"), width=3)
        p.rectangle([8, 3, 11, 5], fill=rgba("red"), outline=rgba("ink"))
        p.rectangle([8, 10, 11, 12], fill=rgba("red"), outline=rgba("ink"))
        p.rectangle([11, 3, 12, 5], fill=rgba("grey"), outline=rgba("ink"))
        p.rectangle([11, 10, 12, 12], fill=rgba("grey"), outline=rgba("ink"))
        for i, x in enumerate((15 + 2 * wave, 17 + 2 * wave)):
            p.arc([x - 4, 3 + i, x, 12 - i], 300, 60, fill=rgba("cyan" if i == 0 else "sky", 220))
        p.point((13 + 3 * wave, 7 + wave), fill=rgba("white"))
    beside_hero(d, w, h, k % 2 == 0, 1, right)


def held_key(d, w, h, k, n, name):
    # Frame 0 left, 1 right: the Electric Key held by its ring, bit forward,
    # a spark at its tip.
    def right(p):
        p.ellipse([2, 5, 7, 10], fill=rgba("yellow"), outline=rgba("ink"))
        p.rectangle([7, 6, 12, 8], fill=rgba("yellow"), outline=rgba("ink"))
        p.rectangle([9, 8, 12, 10], fill=rgba("yellow"), outline=rgba("ink"))
        for xy in ((13, 7), (14, 6), (14, 9), (15, 5), (15, 8)):
            p.point(xy, fill=rgba("cyan"))
        p.point((14, 7), fill=rgba("white"))
    beside_hero(d, w, h, k % 2 == 0, 2, right)


def button(d, w, h, k, n, name):
    # One even fill under the label, lit by a thin band along the top edge
    # only, so no line of text crosses from light to dark.
    rbox(d, 0, 0, w - 1, h - 1, "navy", r=4)
    d.rounded_rectangle([2, 2, w - 3, 5], radius=2, fill=rgba("blue"))
    d.line([3, h - 3, w - 4, h - 3], fill=rgba("ink"))


def panel(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "dusk", r=6)
    d.rounded_rectangle([3, 3, w - 4, h - 4], radius=4, outline=rgba("slate"))


# The hub's button pictures: each stands straight above its caption plate
# (bg_label_plate, as wide as the picture), so picture and caption read as
# one button. The sprites' origins put them there: the plate lies at a fixed
# offset from the button's position.
def hub_card(d, w, h):
    rbox(d, 0, 0, w - 1, h - 1, "navy", r=4)
    d.rounded_rectangle([2, 2, w - 3, 5], radius=2, fill=rgba("blue"))


def hub_store(d, w, h, k, n, name):
    # Narrower than its caption plate: at 1024 px wide its right end stays
    # clear of the boss's remark box at the bottom centre.
    hub_card(d, w, h)
    cx = w // 2
    d.polygon([(cx - 24, 15), (cx, 6), (cx + 24, 15)], fill=rgba("red"), outline=rgba("ink"))
    box(d, cx - 19, 15, cx + 19, h - 6, "tan")
    box(d, cx - 5, 23, cx + 5, h - 6, "orange")
    box(d, cx - 15, 19, cx - 9, 25, "sky")
    box(d, cx + 9, 19, cx + 15, 25, "sky")


def hub_title(d, w, h, k, n, name):
    hub_card(d, w, h)
    text_centre(d, w, h, "VOIDTREKKER", 12, "yellow")


def hub_settings(d, w, h, k, n, name):
    # Frame k: the ship variant k (the equipped one) beside a cog.
    hub_card(d, w, h)
    cx, cy = w // 2 + 26, h // 2
    for a in range(8):
        t = a * math.pi / 4
        d.line([cx, cy, cx + 13 * math.cos(t), cy + 13 * math.sin(t)], fill=rgba("grey"), width=5)
    d.ellipse([cx - 9, cy - 9, cx + 9, cy + 9], fill=rgba("grey"), outline=rgba("ink"))
    d.ellipse([cx - 4, cy - 4, cx + 4, cy + 4], fill=rgba("navy"))
    im = Image.new("RGBA", (48, 32), (0, 0, 0, 0))
    ship(ImageDraw.Draw(im), 48, 32, k, 8, "spr_ships")
    d._image.paste(im, (w // 2 - 56, 5), im)


# The planets, frames 0-4: each picture, 64 px square, in the top rows
# centred over the origin (65, 91); the log book shows these frames alone.
# Frames 5-9: the hub's label card of planet 1-5, in the frame's lower rows,
# which holds the name, the species line and the tool hint that the hub draws
# 65 px left of and 21 to 23 px above the origin; the caption plate
# (bg_label_plate) lies on the card's top-left corner in the card's own
# colour. The whole frame is the hub button's mask, so a click on the card
# chooses the planet too. A locked planet's padlock stands on the card's left.
PLANET_SIDE = 64
PLATE_W, PLATE_H = 160, 22
PLANET_CARD_TOP = 70
PLANET_COLOURS = [("green", "teal"), ("sky", "blue"), ("orange", "red"), ("white", "grey"), ("lime", "green")]


def planet(d, w, h, k, n, name):
    a, b = PLANET_COLOURS[k % len(PLANET_COLOURS)]
    if k >= len(PLANET_COLOURS):
        d.rounded_rectangle([0, PLANET_CARD_TOP, w - 1, h - 1], radius=6, fill=rgba("dusk"))
        # A thin rim in the planet's colour ties the card to its picture.
        d.line([8, h - 3, w - 9, h - 3], fill=rgba(b))
        return
    s = PLANET_SIDE
    pic = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    p = ImageDraw.Draw(pic)
    p.ellipse([2, 2, s - 3, s - 3], fill=rgba(a), outline=rgba("ink"))
    # Bands and a shine laid over the disc only.
    over = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    o = ImageDraw.Draw(over)
    for y in range(10, s - 8, 10):
        o.line([8, y, s - 9, y + 3], fill=rgba(b), width=3)
    o.ellipse([10, 10, 22, 20], fill=rgba("white", 90))
    inside = Image.new("L", (s, s), 0)
    ImageDraw.Draw(inside).ellipse([3, 3, s - 4, s - 4], fill=255)
    pic.alpha_composite(Image.composite(over, Image.new("RGBA", (s, s), (0, 0, 0, 0)), inside))
    d._image.paste(pic, (65 - s // 2, 0), pic)


def padlock(d, w, h, k, n, name):
    # A shackle over a body with a keyhole, drawn at twice its size on a
    # locked planet's card.
    d.arc([4, 1, 15, 14], 180, 360, fill=rgba("grey"), width=2)
    d.line([4, 7, 4, 10], fill=rgba("grey"), width=2)
    d.line([14, 7, 14, 10], fill=rgba("grey"), width=2)
    d.rounded_rectangle([2, 9, 17, 19], radius=2, fill=rgba("yellow"), outline=rgba("umber"))
    d.ellipse([8, 11, 11, 14], fill=rgba("umber"))
    d.line([9, 14, 9, 17], fill=rgba("umber"), width=2)


def tool_hint(d, w, h, k, n, name):
    # A small exclamation mark in a yellow disc before "Look for tools".
    d.ellipse([0, 0, w - 1, h - 1], fill=rgba("yellow"), outline=rgba("umber"))
    d.line([w // 2, 2, w // 2, h - 6], fill=rgba("umber"), width=2)
    d.point((w // 2, h - 4), fill=rgba("umber"))
    d.point((w // 2 - 1, h - 4), fill=rgba("umber"))


def sun(d, w, h, k, n, name):
    # The hub's statistics button, drawn at twice its size and turning about
    # the frame's centre: a disc with eight rays, all within 14 px of the
    # centre, so its caption plate 30 px below the centre (15 px here) stays
    # clear of it at any turn.
    cx, cy = w / 2, h / 2
    for a in range(8):
        t = a * math.pi / 4
        d.line([cx + 9 * math.cos(t), cy + 9 * math.sin(t), cx + 13 * math.cos(t), cy + 13 * math.sin(t)],
               fill=rgba("orange"), width=3)
    d.ellipse([cx - 10, cy - 10, cx + 10, cy + 10], fill=rgba("yellow"), outline=rgba("orange"))


def ship(d, w, h, k, n, name):
    hull = HUES[k % len(HUES)] if n > 1 else "grey"
    d.polygon([(2, h - 6), (w // 2, 2), (w - 3, h - 6)], fill=rgba(hull), outline=rgba("ink"))
    box(d, 6, h - 8, w - 7, h - 4, "slate")
    d.ellipse([w // 2 - 5, 10, w // 2 + 5, 18], fill=rgba("cyan"), outline=rgba("ink"))
    d.rectangle([8, h - 4, 14, h - 1], fill=rgba("orange"))
    d.rectangle([w - 15, h - 4, w - 9, h - 1], fill=rgba("orange"))


def door_frames(d, w, h, k, frame, panel, knob):
    # Frame 0 shut, 1 half open, 2 open (only the frame). The doorway the
    # panel leaves is see-through, so a door drawn in one flat tint (the black
    # door) still shows open.
    d.rectangle([0, 0, w - 1, h - 1], outline=rgba("ink"))
    d.rectangle([1, 1, w - 2, h - 2], outline=rgba(frame), width=2)
    if k == 0:
        box(d, 3, 3, w - 4, h - 4, panel)
    elif k == 1:
        box(d, 3, 3, w - 4, h // 2, panel)
    if k < 2:
        d.rectangle([w // 2 - 1, 6, w // 2, 9], fill=rgba(knob))


def door(d, w, h, k, n, name):
    # Light greys, so the colour the coloured doors are drawn with reads.
    door_frames(d, w, h, k, "grey", "white", "slate")


def door_blue(d, w, h, k, n, name):
    # The blue door has no drawing of its own: its sprite is blue already.
    door_frames(d, w, h, k, "navy", "blue", "sky")


def light(d, w, h, k, n, name):
    # A white lamp, bright and dim in turn, tinted by the node or door drawing it.
    d.ellipse([0, 0, w - 1, h - 1], fill=rgba("white" if k % 2 == 0 else "grey"), outline=rgba("ink"))
    d.point((2, 2), fill=rgba("white"))


def lever(d, w, h, k, n, name):
    if k == 0:
        d.line([w // 2, h - 4, w // 2, 4], fill=rgba("grey"), width=2)
        d.ellipse([w // 2 - 3, 0, w // 2 + 3, 6], fill=rgba("red"), outline=rgba("ink"))
    else:
        box(d, 1, h - 8, w - 2, h - 1, "slate")


def logo(d, w, h, k, n, name):
    text_centre(d, w, h, "VOIDTREKKER", 11, "yellow")


def splash(d, w, h, k, n, name):
    # The opening picture, shown at its own size in the middle of the window:
    # a ringed planet beside the game's name and the ship's trail.
    px, py, pr = 90, h // 2, 60
    ring = [px - pr - 30, py - 13, px + pr + 30, py + 13]
    d.arc(ring, 180, 360, fill=rgba("grey"), width=4)
    d.ellipse([px - pr, py - pr, px + pr, py + pr], fill=rgba("teal"), outline=rgba("ink"), width=3)
    for y in range(py - pr + 16, py + pr - 8, 16):
        half = math.sqrt(max(pr * pr - (y - py) ** 2, 0)) - 6
        d.line([px - half, y, px + half, y], fill=rgba("green"), width=5)
    d.ellipse([px - 38, py - 44, px - 14, py - 24], fill=rgba("white", 110))
    d.arc(ring, 0, 180, fill=rgba("grey"), width=4)
    f = font(54)
    title = "VOIDTREKKER"
    l, t, r, b = d.textbbox((0, 0), title, font=f)
    tx, ty = 200 - l, (h - (b - t)) // 2 - t - 12
    for dx, dy in [(-3, 0), (3, 0), (0, -3), (0, 3), (-2, -2), (2, 2), (-2, 2), (2, -2)]:
        d.text((tx + dx, ty + dy), title, font=f, fill=rgba("orange"))
    # White, not the title logo's yellow, so the splash is told from the title.
    d.text((tx, ty), title, font=f, fill=rgba("white"))
    trail = ty + b + 16
    d.line([200, trail, w - 50, trail], fill=rgba("cyan"), width=3)
    d.polygon([(w - 52, trail - 9), (w - 24, trail), (w - 52, trail + 9)], fill=rgba("white"), outline=rgba("ink"))


def backdrop(d, w, h, k, n, name):
    r = seeded(name + str(k))
    if k == 0:
        # Frame 0 lies over whole screens (the title draws it over its logo
        # and asteroids): clear in the middle, darkening towards the edges,
        # with stars kept out of the middle band where logo and caption sit.
        for y in range(h):
            for x in range(w):
                edge = max(abs(x - (w - 1) / 2) / (w / 2), abs(y - (h - 1) / 2) / (h / 2))
                if edge > 0.6:
                    d.point((x, y), fill=rgba("ink", int(200 * (edge - 0.6) / 0.4)))
        for _ in range(40):
            x, y = r.randrange(w), r.randrange(h)
            if abs(x - w / 2) < w * 0.3 and abs(y - h / 2) < h * 0.2:
                continue
            # Faint: the screens draw this frame stretched, so each star is a
            # block of many pixels, and menu text drawn over one stays legible.
            d.point((x, y), fill=rgba(r.choice(["white", "grey", "cyan", "yellow"]), 70))
        return
    # Frames 1 and 2: the darkness of deep rooms with the Flashlight's cone
    # cut out from the middle toward the left (1) or the right (2).
    facing = math.pi if k == 1 else 0.0
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            dx, dy = x - cx, y - cy
            dist = math.hypot(dx, dy)
            off = abs((math.atan2(-dy, dx) - facing + math.pi) % (2 * math.pi) - math.pi)
            light = 0.0
            if dist < 3:
                light = 1.0
            elif off < 0.45 and dist < w * 0.45:
                light = min(1.0, (0.45 - off) / 0.15) * min(1.0, (w * 0.45 - dist) / 6)
            d.point((x, y), fill=rgba("ink", int(235 * (1 - light))))


def flame(d, w, h, k, n, name):
    sway = [0, 1, 0, -1][k % 4]
    d.polygon([(w // 2 + sway, 0), (w - 2, h - 4), (w // 2, h - 1), (1, h - 4)], fill=rgba("orange"))
    d.polygon([(w // 2 + sway, h // 3), (w - 5, h - 4), (4, h - 4)], fill=rgba("yellow"))


def dot(colour):
    def draw(d, w, h, k, n, name):
        d.ellipse([0, 0, w - 1, h - 1], fill=rgba(colour))
    return draw


def dust(d, w, h, k, n, name):
    c = "grey" if "rock" in name else "tan"
    s = max(1, w - 1 - k)
    d.ellipse([0, 0, s, s], fill=rgba(c))


def beam(d, w, h, k, n, name):
    d.polygon([(w // 2 - 2, 0), (w // 2 + 2, 0), (w - 1, h - 1), (0, h - 1)], fill=rgba("yellow", 90))


def shaft(d, w, h, k, n, name):
    # A ray of sunlight: narrow and brightest at the top, widening and fading
    # toward the ground; pale light between the yellow and the white. Over the
    # frames it shimmers (three streaks along it brighten and dim in turn, the
    # whole ray breathes a little) and motes of dust drift down through it,
    # each a frame's share of the height a frame, so the loop closes.
    light = tuple((a + b) // 2 for a, b in zip(P["yellow"], P["white"]))
    phase = 2 * math.pi * k / n
    breath = 1 + 0.12 * math.sin(phase)
    streaks = [(-0.55, 0.0), (0.05, 2.1), (0.6, 4.2)]  # place across the ray (-1..1), phase offset
    for y in range(h):
        t = y / (h - 1)
        half = 2 + (w / 2 - 2) * t
        base = (150 - 120 * t) * breath
        x0, x1 = int(round(w / 2 - half)), int(round(w / 2 + half - 1))
        for x in range(max(0, x0), min(w - 1, x1) + 1):
            u = (x + 0.5 - w / 2) / half  # -1 at the left edge, 1 at the right
            a = base * (1 - 0.35 * u * u)  # softer toward the edges
            for place, off in streaks:
                glow = 0.5 + 0.5 * math.sin(phase + off)
                near = max(0.0, 1 - abs(u - place) / 0.22)
                a += 45 * (1 - t) * near * glow
            d.point((x, y), fill=light + (max(0, min(255, int(a))),))
    r = seeded(name)
    for _ in range(7):
        y0, side, size = r.uniform(0, h), r.uniform(-0.7, 0.7), r.choice([1, 1, 2])
        y = (y0 + k * h / n) % h
        t = y / (h - 1)
        x = w / 2 + side * (2 + (w / 2 - 2) * t)
        alpha = int(230 * (1 - t) + 40)
        d.rectangle([int(x), int(y), int(x) + size - 1, int(y) + size - 1], fill=rgba("white", alpha))


def laser(d, w, h, k, n, name):
    # Frames 0-2 flicker (a beam picks one); frame 3 is the steady beam.
    if k == 3:
        d.rectangle([0, 0, w - 1, h - 1], fill=rgba("red"))
        d.line([w // 2, 0, w // 2, h - 1], fill=rgba("white"))
        return
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba("red", 150 + 40 * k))
    d.line([w // 2, 0, w // 2, h - 1], fill=rgba("pink"))


def camera(d, w, h, k, n, name):
    if "head" in name:
        rbox(d, 1, 4, w - 2, h - 5, "grey", r=2)
        d.ellipse([w - 7, 5, w - 2, 10], fill=rgba("red" if k == 2 else "dusk"), outline=rgba("ink"))
    else:
        box(d, w // 2 - 2, 0, w // 2 + 1, h - 1, "slate")


def machine(d, w, h, k, n, name):
    if w <= 32:
        box(d, 4, 4 + 4 * k, w - 5, h - 1, "grey")
    else:
        rbox(d, 0, 8, w - 1, h - 1, "slate", r=3)
        box(d, 6, 0, 18, 10, "grey")
        d.ellipse([w - 24, 14, w - 8, 30], fill=rgba("yellow"), outline=rgba("ink"))


def tree(d, w, h, k, n, name):
    box(d, w // 2 - 5, h // 2, w // 2 + 4, h - 1, "brown")
    d.ellipse([2, 2, w - 3, h // 2 + 10], fill=rgba("green" if k == 0 else "lime"), outline=rgba("ink"))


def grass(d, w, h, k, n, name):
    for x in range(1, w, 3):
        d.line([x, h - 1, x + (1 if k else -1), h - 6 - (x % 4)], fill=rgba("lime"))


def padbuttons(d, w, h, k, n, name):
    colours = ["green", "red", "blue", "yellow"]
    letters = ["A", "B", "X", "Y"] if "xbox" in name else (["1", "2", "3", "4"] if "generic" in name else ["x", "o", "s", "t"])
    d.ellipse([0, 0, w - 1, h - 1], fill=rgba(colours[k % 4]), outline=rgba("ink"))
    text_centre(d, w, h, letters[k % 4], 9)


def padhelp(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "dusk", r=8)
    rbox(d, 20, 24, w - 21, h - 12, "slate", r=14)
    d.ellipse([34, 40, 54, 60], fill=rgba("grey"), outline=rgba("ink"))
    for i, c in enumerate(["green", "red", "blue", "yellow"]):
        x, y = w - 50 + [0, 10, -10, 0][i], 50 + [8, 0, 0, -8][i]
        d.ellipse([x, y, x + 8, y + 8], fill=rgba(c), outline=rgba("ink"))
    # Frames 0 and 1 English, 2 and 3 Spanish (the gear menu as a box, then as a bar).
    text_centre(d, w, 20, ["Controls", "Controls", "Controles", "Controles"][k % 4], 10)


def arrows(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "navy", r=5)
    c, m = w // 2, 8
    pts = {0: [(m, c), (w - m, m), (w - m, h - m)], 1: [(w - m, c), (m, m), (m, h - m)],
           2: [(c, m), (m, h - m), (w - m, h - m)], 3: [(c, h - m), (m, m), (w - m, m)]}[k % 4]
    d.polygon(pts, fill=rgba("white"))


def portrait(d, w, h, k, n, name):
    """The speakers' faces in the subtitle box, drawn on a 128-pixel square:
    frame 0 the store's keeper Ziruziz, 1 the boss, 2 the hero in the
    helmet; head and shoulders, as the story's call scene draws them."""
    rbox(d, 0, 0, w - 1, h - 1, "dusk", r=8)
    d.ellipse([10, 8, w - 11, h - 14], fill=rgba("navy"))
    ink = rgba("ink")
    if k == 0:  # the keeper: a green face on a plum coat with an apron
        d.rounded_rectangle([22, 94, w - 23, h + 20], radius=18, fill=rgba("plum"), outline=ink, width=2)
        d.rectangle([44, 102, w - 45, h - 1], fill=rgba("tan"), outline=ink)
        d.line([50, 102, 44, 94], fill=ink, width=2)
        d.line([w - 51, 102, w - 45, 94], fill=ink, width=2)
        d.rectangle([54, 80, w - 55, 98], fill=rgba("lime"), outline=ink)
        for x0, x1 in ((44, 34), (w - 45, w - 35)):  # the feelers
            d.line([x0, 22, x1, 6], fill=ink, width=3)
            d.ellipse([x1 - 5, 1, x1 + 5, 11], fill=rgba("lime"), outline=ink)
        d.ellipse([24, 14, w - 25, 90], fill=rgba("lime"), outline=ink, width=2)
        for ex in (36, w - 60):
            d.ellipse([ex, 36, ex + 24, 62], fill=rgba("white"), outline=ink, width=2)
            d.ellipse([ex + 8, 44, ex + 18, 56], fill=ink)
            d.rectangle([ex + 9, 45, ex + 11, 47], fill=rgba("white"))
        d.ellipse([30, 62, 40, 70], fill=rgba("green"))
        d.ellipse([w - 41, 62, w - 31, 70], fill=rgba("green"))
        d.arc([46, 60, w - 47, 80], 20, 160, fill=ink, width=3)
    elif k == 2:  # the hero: the white suit and the helmet with its visor
        d.rounded_rectangle([16, 98, w - 17, h + 20], radius=20, fill=rgba("white"), outline=ink, width=2)
        d.rectangle([50, 108, w - 51, 124], fill=rgba("grey"), outline=ink)
        d.rectangle([54, 112, 60, 118], fill=rgba("red"))
        d.rectangle([66, 112, 72, 118], fill=rgba("cyan"))
        d.ellipse([14, 44, 30, 68], fill=rgba("grey"), outline=ink)
        d.ellipse([w - 31, 44, w - 15, 68], fill=rgba("grey"), outline=ink)
        d.ellipse([22, 10, w - 23, 100], fill=rgba("white"), outline=ink, width=2)
        d.rounded_rectangle([34, 32, w - 35, 72], radius=12, fill=rgba("sky"), outline=ink, width=2)
        d.rounded_rectangle([42, 38, 60, 45], radius=3, fill=rgba("cyan"))
        d.line([44, 86, w - 45, 86], fill=rgba("grey"), width=2)
    else:  # the boss: sunglasses, a dark suit and a red tie
        d.rounded_rectangle([14, 98, w - 15, h + 20], radius=16, fill=rgba("slate"), outline=ink, width=2)
        d.polygon([(50, 98), (w - 51, 98), (64, 122)], fill=rgba("white"), outline=ink)
        d.polygon([(60, 102), (68, 102), (70, 118), (64, 126), (58, 118)], fill=rgba("red"), outline=ink)
        d.rectangle([54, 84, w - 55, 100], fill=rgba("tan"), outline=ink)
        d.ellipse([24, 46, 36, 64], fill=rgba("tan"), outline=ink)
        d.ellipse([w - 37, 46, w - 25, 64], fill=rgba("tan"), outline=ink)
        d.ellipse([30, 14, w - 31, 94], fill=rgba("tan"), outline=ink, width=2)
        d.chord([30, 12, w - 31, 64], 180, 360, fill=rgba("umber"), outline=ink)
        d.rounded_rectangle([34, 46, w - 35, 58], radius=4, fill=ink)
        d.line([40, 49, 50, 49], fill=rgba("grey"), width=2)
        d.line([w - 52, 49, w - 44, 49], fill=rgba("grey"), width=2)
        d.rectangle([52, 74, w - 53, 78], fill=rgba("red"), outline=ink)


def story(d, w, h, k, n, name):
    """The opening phone call, drawn on a grid of 8-pixel cells: frame 0 the
    ship's cabin with the phone ringing, 1 the hero answering, 2 the boss in
    his office."""
    c = 8

    def cell(x0, y0, x1, y1, fill, outline=None):
        d.rectangle([x0 * c, y0 * c, x1 * c + c - 1, y1 * c + c - 1], fill=rgba(fill),
                    outline=rgba(outline) if outline else None)

    def disc(x0, y0, x1, y1, fill, outline="ink"):
        d.ellipse([x0 * c, y0 * c, x1 * c + c - 1, y1 * c + c - 1], fill=rgba(fill), outline=rgba(outline), width=c // 2)

    r = seeded(name + str(k))
    cols, rows = w // c + 1, h // c + 1
    if k == 2:  # the boss's office: panelled wall, a desk, the boss in his coat
        cell(0, 0, cols, rows, "umber")
        for x in range(0, cols, 12):
            cell(x, 0, x, rows, "brown")
        cell(10, 10, 60, 40, "navy", "ink")  # a screen with the galaxy on it
        for _ in range(60):
            x, y = r.randrange(11, 60), r.randrange(11, 40)
            cell(x, y, x, y, r.choice(["white", "cyan", "yellow"]))
        cell(88, 32, 132, 63, "slate", "ink")  # the coat
        cell(104, 32, 116, 40, "white", "ink")
        disc(94, 6, 126, 32, "tan")  # the head
        cell(98, 16, 122, 18, "ink")  # dark glasses
        cell(104, 26, 116, 27, "red")
        cell(124, 16, 128, 28, "ink")  # the phone
        cell(0, 64, cols, rows, "brown", "ink")  # the desk
        cell(20, 56, 40, 63, "grey", "ink")
    else:  # the hero's cabin: stars through a round window, the phone on a table
        cell(0, 0, cols, rows, "dusk")
        disc(8, 8, 58, 58, "ink", "slate")
        for _ in range(40):
            x, y = r.randrange(18, 50), r.randrange(18, 50)
            cell(x, y, x, y, r.choice(["white", "grey", "cyan", "yellow"]))
        disc(30, 30, 40, 40, "orange")  # a planet
        cell(0, 70, cols, rows, "slate", "ink")  # the table
        if k == 0:
            cell(120, 62, 134, 69, "red", "ink")  # the phone, ringing
            for i, colour in enumerate(["yellow", "orange"]):
                d.arc([(112 - 4 * i) * c, (52 - 4 * i) * c, (142 + 4 * i) * c, (72 + 4 * i) * c], 200, 340,
                      fill=rgba(colour), width=c)
            cell(76, 40, 96, 69, "white", "ink")  # the hero, seated
            disc(74, 22, 98, 44, "white")
            cell(84, 30, 95, 35, "sky", "ink")
        else:
            cell(70, 46, 130, 69, "white", "ink")  # the hero, close up
            disc(72, 6, 128, 56, "white")
            cell(88, 20, 124, 36, "sky", "ink")
            cell(92, 23, 97, 25, "cyan")
            cell(126, 26, 132, 44, "red", "ink")  # the phone at the helmet


def asteroid(d, w, h, k, n, name):
    # One lumpy rock, the same outline and craters in every frame, turned by
    # a further step of a full turn from frame to frame.
    rnd = seeded(name)
    cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 1
    spin = 2 * math.pi * k / n
    radii = [r * rnd.uniform(0.72, 1.0) for _ in range(11)]
    outline = [(cx + radii[j] * math.cos(spin + 2 * math.pi * j / 11),
                cy + radii[j] * math.sin(spin + 2 * math.pi * j / 11)) for j in range(11)]
    d.polygon(outline, fill=rgba("slate"), outline=rgba("ink"))
    # Light from the top left: a paler face inside the rim.
    lit = [(cx + 0.55 * (x - cx) - r * 0.12, cy + 0.55 * (y - cy) - r * 0.12) for x, y in outline]
    d.polygon(lit, fill=rgba("grey"))
    for a, dist, size in [(0.4, 0.45, 0.22), (2.5, 0.5, 0.16), (4.2, 0.35, 0.13)]:
        x = cx + dist * r * math.cos(spin + a)
        y = cy + dist * r * math.sin(spin + a)
        s = size * r
        d.ellipse([x - s, y - s, x + s, y + s], fill=rgba("dusk"))


def cursor(d, w, h, k, n, name):
    d.polygon([(0, 0), (0, 12), (4, 9), (7, 15), (9, 14), (6, 8), (11, 8)], fill=rgba("white"), outline=rgba("ink"))


def zone(d, w, h, k, n, name):
    d.rectangle([0, 0, w - 1, h - 1], outline=rgba("yellow", 120))


# ---- World things and menu pieces, each drawn as what it is. The solid
# ones (lock block, trap door, mine cart, weight) and the interactable ones
# (node, key) reach all four edges of their frame: their collision box is the
# box of their drawn pixels and stays the whole frame.

def keycap(d, w, h, k, n, name):
    # A keyboard key seen from the front: a dark top face where the key's
    # name is written in white (the settings page writes it 5 px in from the
    # instance, whose origin lies 3 px into the frame), over a lighter lip.
    # Frame 1 is a named key (Space, Shift, Enter, Control): a teal face.
    lip = max(3, h // 6)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=4, fill=rgba("slate"), outline=rgba("ink"))
    d.line([3, h - 2, w - 4, h - 2], fill=rgba("dusk"))
    face = "teal" if k % 2 else "navy"
    d.rounded_rectangle([2, 1, w - 3, h - 1 - lip], radius=3, fill=rgba(face), outline=rgba("ink"))
    d.line([4, 2, w - 5, 2], fill=rgba("blue" if not k % 2 else "green"))
    d.line([3, 3, 3, h - 3 - lip], fill=rgba("blue" if not k % 2 else "green"))
    # Light on the lip's corners.
    d.point((2, h - lip), fill=rgba("grey"))
    d.point((w - 3, h - lip), fill=rgba("grey"))


def node(d, w, h, k, n, name):
    # An electric node: a riveted base plate and a post holding a glass bulb
    # with a coil in it; the coil's glow wavers between the two frames (the
    # node runs them every step).
    box(d, 0, h - 4, w - 1, h - 1, "slate")
    d.point((2, h - 3), fill=rgba("grey"))
    d.point((w - 3, h - 3), fill=rgba("grey"))
    box(d, w // 2 - 3, h - 7, w // 2 + 2, h - 4, "dusk")
    d.ellipse([2, 0, w - 3, h - 6], fill=rgba("sky", 200), outline=rgba("ink"))
    glow = "cyan" if k % 2 == 0 else "white"
    d.line([w // 2 - 3, 5, w // 2 - 1, 8, w // 2 + 1, 4, w // 2 + 2, 7], fill=rgba(glow))
    d.point((4, 3), fill=rgba("white"))
    d.line([0, h // 2, 1, h // 2], fill=rgba("yellow"))
    d.line([w - 2, h // 2, w - 1, h // 2], fill=rgba("yellow"))


def door_key(d, w, h, k, n, name):
    # A brass key lying flat: the ring on the left, the shaft and its teeth.
    d.ellipse([0, 0, 7, h - 1], fill=rgba("yellow"), outline=rgba("umber"))
    d.ellipse([2, 2, 5, h - 3], fill=(0, 0, 0, 0), outline=rgba("umber"))
    d.rectangle([7, h // 2 - 1, w - 1, h // 2], fill=rgba("yellow"), outline=rgba("umber"))
    for x in (w - 6, w - 2):
        d.rectangle([x, h // 2 + 1, x + 1, h - 1], fill=rgba("yellow"), outline=rgba("umber"))
    d.point((1, 2), fill=rgba("white"))


def lock_block(d, w, h, k, n, name):
    # A steel door with a yellow lock plate and its keyhole.
    box(d, 0, 0, w - 1, h - 1, "slate")
    d.line([1, 1, w - 2, 1], fill=rgba("grey"))
    d.line([1, 1, 1, h - 2], fill=rgba("grey"))
    d.line([w - 2, 2, w - 2, h - 2], fill=rgba("dusk"))
    for y in (3, h - 4):
        d.point((3, y), fill=rgba("grey"))
        d.point((w - 4, y), fill=rgba("grey"))
    d.line([2, h // 4, w - 3, h // 4], fill=rgba("dusk"))
    d.line([2, 3 * h // 4, w - 3, 3 * h // 4], fill=rgba("dusk"))
    cy = h // 2
    d.rounded_rectangle([3, cy - 6, w - 4, cy + 6], radius=2, fill=rgba("yellow"), outline=rgba("umber"))
    d.ellipse([w // 2 - 2, cy - 4, w // 2 + 1, cy - 1], fill=rgba("ink"))
    d.polygon([(w // 2 - 1, cy - 2), (w // 2, cy - 2), (w // 2 + 1, cy + 3), (w // 2 - 2, cy + 3)], fill=rgba("ink"))


def trap_door(d, w, h, k, n, name):
    # Wooden planks across the floor, held by two iron straps.
    box(d, 0, 0, w - 1, h - 1, "tan")
    for y in range(4, h - 1, 4):
        d.line([1, y, w - 2, y], fill=rgba("brown"))
    r = seeded(name)
    for _ in range(6):
        x, y = r.randrange(2, w - 3), r.randrange(1, h - 2)
        d.point((x, y), fill=rgba("brown"))
    for x in (6, w - 12):
        d.rectangle([x, 0, x + 5, h - 1], fill=rgba("slate"), outline=rgba("ink"))
        d.point((x + 2, 3), fill=rgba("grey"))
        d.point((x + 2, h - 4), fill=rgba("grey"))
    d.line([1, 1, w - 2, 1], fill=rgba("yellow"))


def mine_cart(d, w, h, k, n, name):
    # An ore cart: a riveted tub wider at the rim, ore heaped in it, on two
    # wheels.
    d.polygon([(0, 1), (w - 1, 1), (w - 4, h - 5), (3, h - 5)], fill=rgba("slate"), outline=rgba("ink"))
    d.rectangle([0, 0, w - 1, 2], fill=rgba("grey"), outline=rgba("ink"))
    for x in range(5, w - 4, 6):
        d.point((x, 5), fill=rgba("grey"))
    d.line([4, 7, w - 5, 7], fill=rgba("dusk"))
    for cx in (8, w - 9):
        d.ellipse([cx - 4, h - 8, cx + 3, h - 1], fill=rgba("dusk"), outline=rgba("ink"))
        d.point((cx, h - 5), fill=rgba("grey"))


def weight(d, w, h, k, n, name):
    # An iron weight: a handle on top of a heavy block that widens to its
    # foot, with its mass written on it.
    d.rounded_rectangle([w // 2 - 7, 0, w // 2 + 6, 9], radius=4, fill=(0, 0, 0, 0), outline=rgba("ink"), width=3)
    d.polygon([(5, 7), (w - 6, 7), (w - 1, h - 1), (0, h - 1)], fill=rgba("dusk"), outline=rgba("ink"))
    d.line([6, 8, w - 7, 8], fill=rgba("slate"))
    d.line([5, 9, 1, h - 2], fill=rgba("slate"))
    text_centre(d, w, h + 10, "1T", 10, "grey")


def log_book(d, w, h, k, n, name):
    # The log book's button: a closed book with a leather cover, its pages'
    # edge and a ribbon. The title is written on the cover from 10, 10.
    d.rounded_rectangle([4, 4, w - 1, h - 1], radius=4, fill=rgba("white"), outline=rgba("ink"))
    for y in range(h - 9, h - 2, 2):
        d.line([8, y, w - 5, y], fill=rgba("grey"))
    d.rounded_rectangle([0, 0, w - 5, h - 7], radius=4, fill=rgba("plum"), outline=rgba("ink"))
    d.rectangle([0, 3, 5, h - 10], fill=rgba("umber"), outline=rgba("ink"))
    for y in (8, h - 16):
        d.line([1, y, 4, y], fill=rgba("tan"))
    d.rounded_rectangle([8, 4, w - 10, h - 11], radius=3, outline=rgba("pink"))
    d.polygon([(w - 22, h - 8), (w - 16, h - 8), (w - 16, h - 1), (w - 19, h - 4), (w - 22, h - 1)],
              fill=rgba("red"), outline=rgba("ink"))


def tool_pickup(d, w, h, k, n, name):
    # A tool not yet known: a gleaming capsule with a question mark; the
    # gleam runs across it from frame to frame.
    d.rounded_rectangle([0, 2, w - 1, h - 1], radius=4, fill=rgba("yellow"), outline=rgba("umber"))
    d.line([2, 3, w - 3, 3], fill=rgba("white"))
    text_centre(d, w, h + 2, "?", 9, "umber")
    gx = 3 + k * 8
    d.line([gx, h - 3, gx + 3, 4], fill=rgba("white", 200))
    d.point((w // 2, 0), fill=rgba("yellow"))
    d.point((w // 2, 1), fill=rgba("white"))


def keeper(d, w, h, k, n, name):
    # The store's keeper, Ziruziz, as his portrait shows him: a green head
    # with two feelers and large eyes, a plum coat with a tan apron. Frame 1
    # opens his mouth: the store runs the two frames while he talks.
    ink = rgba("ink")
    for x0, x1 in ((14, 8), (w - 15, w - 9)):  # the feelers
        d.line([x0, 8, x1, 3], fill=ink, width=2)
        d.ellipse([x1 - 3, 0, x1 + 3, 6], fill=rgba("lime"), outline=ink)
    d.rounded_rectangle([3, 31, w - 4, h + 8], radius=8, fill=rgba("plum"), outline=ink)
    d.rectangle([13, 38, w - 14, h - 1], fill=rgba("tan"), outline=ink)
    d.rectangle([16, 47, w - 17, 52], outline=rgba("brown"))
    d.line([13, 38, 9, 32], fill=ink)
    d.line([w - 14, 38, w - 10, 32], fill=ink)
    d.rectangle([16, 27, w - 17, 33], fill=rgba("lime"), outline=ink)  # the neck
    d.ellipse([5, 5, w - 6, 30], fill=rgba("lime"), outline=ink)
    for ex in (9, w - 19):  # the eyes
        d.ellipse([ex, 10, ex + 9, 20], fill=rgba("white"), outline=ink)
        d.ellipse([ex + 3, 13, ex + 6, 17], fill=ink)
        d.point((ex + 4, 14), fill=rgba("white"))
    d.ellipse([7, 21, 10, 24], fill=rgba("green"))
    d.ellipse([w - 11, 21, w - 8, 24], fill=rgba("green"))
    if k % 2:
        d.ellipse([w // 2 - 4, 21, w // 2 + 3, 27], fill=ink)
        d.rectangle([w // 2 - 2, 25, w // 2 + 1, 26], fill=rgba("pink"))
    else:
        d.arc([w // 2 - 6, 18, w // 2 + 5, 26], 20, 160, fill=ink, width=2)
    for hx in (0, w - 8):  # the hands
        d.ellipse([hx, 40, hx + 7, 47], fill=rgba("lime"), outline=ink)


def elevator(d, w, h, k, n, name):
    # The platform fills the bottom 16 rows; the rows above stay clear, so the
    # instance's y lies above a rider standing on it.
    top = h - 16
    rbox(d, 0, top, w - 1, h - 1, "grey", r=2)
    d.line([2, top + 4, w - 3, top + 4], fill=rgba("slate"))
    d.line([2, h - 5, w - 3, h - 5], fill=rgba("slate"))


def fan(d, w, h, k, n, name):
    box(d, 2, h - 4, w - 3, h - 1, "slate")
    d.ellipse([1, 1, w - 2, h - 3], fill=rgba("grey"), outline=rgba("ink"))
    a = k * math.pi / 4
    c = (w - 1) / 2, (h - 3) / 2
    for i in range(3):
        t = a + i * 2 * math.pi / 3
        d.line([c, (c[0] + 6 * math.cos(t), c[1] + 6 * math.sin(t))], fill=rgba("dusk"), width=2)


def crate(d, w, h, k, n, name):
    box(d, 0, 0, w - 1, h - 1, "tan")
    d.line([0, 0, w - 1, h - 1], fill=rgba("brown"))
    d.line([w - 1, 0, 0, h - 1], fill=rgba("brown"))


def raft(d, w, h, k, n, name):
    # An inflatable (orange) or heat-proof (red, riveted) raft seen from the side.
    heat = "heat" in name
    rbox(d, 0, 1, w - 1, h - 1, "red" if heat else "orange", r=3)
    d.line([2, 2, w - 3, 2], fill=rgba("yellow" if heat else "white"))
    for x in range(4, w - 3, 6):
        d.point((x, h - 3), fill=rgba("ink" if heat else "tan"))


def charge(d, w, h, k, n, name):
    # A C4 brick with a fuse wire and a small light.
    box(d, 1, 6, w - 2, h - 2, "red")
    d.line([1, 10, w - 2, 10], fill=rgba("ink"))
    box(d, 5, 7, 10, 9, "grey")
    d.line([7, 6, 9, 2], fill=rgba("slate"), width=1)
    d.point((10, 1), fill=rgba("yellow"))


def pipe_piece(d, w, h, k, n, name):
    # Frame 0 lies horizontal, frame 1 stands vertical: a tube with two collars.
    if k == 0:
        box(d, 0, 4, w - 1, h - 5, "grey")
        box(d, 0, 3, 2, h - 4, "slate")
        box(d, w - 3, 3, w - 1, h - 4, "slate")
    else:
        box(d, 4, 0, w - 5, h - 1, "grey")
        box(d, 3, 0, w - 4, 2, "slate")
        box(d, 3, h - 3, w - 4, h - 1, "slate")


def pipe_socket(d, w, h, k, n, name):
    # A pipe's fixed end: one picture (the room turns it), a short tube in a
    # wide flange with a dark mouth where a piece fits.
    box(d, 0, 4, w - 6, h - 5, "grey")
    box(d, w - 6, 1, w - 1, h - 2, "slate")
    box(d, w - 4, 5, w - 3, h - 6, "ink")


def teleporter(d, w, h, k, n, name):
    # A pad with a glowing column; frame 0 is port 1 (cyan), frame 1 port 2 (pink).
    glow = "cyan" if k == 0 else "pink"
    d.rectangle([3, 2, w - 4, h - 6], fill=rgba(glow, 110))
    box(d, 1, h - 6, w - 2, h - 1, "plum")
    box(d, 1, 0, w - 2, 2, "plum")
    d.text((w // 2 - 2, h - 6), str(k + 1), font=font(5), fill=rgba("white"))


def lev_pad(d, w, h, k, n, name):
    # A flat plate with three lift vents.
    rbox(d, 0, 2, w - 1, h - 1, "slate", r=2)
    for x in range(5, w - 4, 10):
        d.rectangle([x, 1, x + 4, 3], fill=rgba("cyan"))


def wind(d, w, h, k, n, name):
    # A pale, fading streak.
    for x in range(w):
        d.point((x, h // 2), fill=rgba("white", 40 + 160 * x // w))
    d.line([w // 2, h // 2 - 1, w - 2, h // 2 - 1], fill=rgba("white", 90))


def lava_bubble(d, w, h, k, n, name):
    # A bubble that swells over the frames and pops on the last.
    r = 2 + k * 2
    c = w // 2, h - 1 - r
    if k < n - 1:
        d.ellipse([c[0] - r, c[1] - r, c[0] + r, c[1] + r], fill=rgba("orange"), outline=rgba("red"))
        d.point((c[0] - r // 2, c[1] - r // 2), fill=rgba("yellow"))
    else:
        for a in range(0, 360, 60):
            t = math.radians(a)
            d.point((c[0] + r * math.cos(t), c[1] + r * math.sin(t)), fill=rgba("orange"))


def orb(d, w, h, k, n, name):
    d.ellipse([1, 1, w - 2, h - 2], fill=rgba("dusk"), outline=rgba("ink"))
    fill = int((w - 6) * k / max(1, n - 1))
    if fill:
        d.ellipse([w // 2 - fill // 2, h // 2 - fill // 2, w // 2 + fill // 2, h // 2 + fill // 2], fill=rgba("yellow"))


def diamond(d, w, h, k, n, name):
    d.polygon([(w // 2, 0), (w - 1, h // 2), (w // 2, h - 1), (0, h // 2)], fill=rgba("cyan"), outline=rgba("ink"))


def paddle(d, w, h, k, n, name):
    c = (w - 1) / 2
    for i in range(4):
        t = k * math.pi / 8 + i * math.pi / 2
        d.line([(c, c), (c + 14 * math.cos(t), c + 14 * math.sin(t))], fill=rgba("tan"), width=3)
    d.ellipse([c - 3, c - 3, c + 3, c + 3], fill=rgba("brown"))


def web(d, w, h, k, n, name):
    c = (w - 1) / 2, (h - 1) / 2
    for i in range(8):
        t = i * math.pi / 4 + 0.2
        d.line([c, (c[0] + w * 0.7 * math.cos(t), c[1] + h * 0.7 * math.sin(t))], fill=rgba("white", 160))
    for rad in (4, 8, 12, 15):
        pts = [(c[0] + rad * math.cos(i * math.pi / 4 + 0.2), c[1] + rad * math.sin(i * math.pi / 4 + 0.2))
               for i in range(9)]
        d.line(pts, fill=rgba("grey", 150))


def shock(d, w, h, k, n, name):
    water(d, w, h, k, n, name)
    r = seeded(name + str(k))
    x, y = r.randrange(2, w - 6), r.randrange(4, h - 6)
    d.line([(x, y), (x + 2, y + 3), (x + 1, y + 3), (x + 4, y + 6)], fill=rgba("yellow"))


def firetube(d, w, h, k, n, name):
    box(d, 3, 3, w - 1, h - 4, "slate")
    d.line([4, 5, w - 2, 5], fill=rgba("grey"))
    box(d, 0, 2, 3, h - 3, "dusk")
    d.rectangle([1, 5, 2, h - 6], fill=rgba("orange"))


def spinfire(d, w, h, k, n, name):
    box(d, 0, h // 2 - 2, w - 1, h // 2 + 1, "slate")
    d.rectangle([0, h // 2 - 1, 1, h // 2], fill=rgba("orange"))
    d.rectangle([w - 2, h // 2 - 1, w - 1, h // 2], fill=rgba("orange"))
    d.ellipse([w // 2 - 4, h // 2 - 4, w // 2 + 3, h // 2 + 3], fill=rgba("grey"), outline=rgba("ink"))


def leaf(d, w, h, k, n, name):
    if k % 2 == 0:
        d.polygon([(0, h - 1), (w // 2, 0), (w - 1, 1), (w // 2 + 1, h // 2)], fill=rgba("lime"), outline=rgba("green"))
    else:
        d.polygon([(0, h // 2), (w // 2, 1), (w - 1, h // 2), (w // 2, h - 2)], fill=rgba("lime"), outline=rgba("green"))
    d.line([1, h - 2, w - 2, 1] if k % 2 == 0 else [0, h // 2, w - 1, h // 2], fill=rgba("green"))


def star_sky(w, h, name, base, dots):
    im = Image.new("RGBA", (w, h), rgba(base))
    d = ImageDraw.Draw(im)
    r = seeded(name)
    for _ in range(dots):
        x, y = r.randrange(w), r.randrange(h)
        c = r.choice(["white", "grey", "cyan", "yellow"])
        d.point((x, y), fill=rgba(c))
        if r.random() < 0.1:
            d.point((x + 1, y), fill=rgba(c))
    return im, d


STYLES = {
    "hero": hero, "block": block, "ground": ground, "ground_deep": ground_deep, "dirt": dirt, "rock": rock,
    "lava": lava, "water": water,
    "acorn": acorn, "acorn_icon": acorn_icon, "ball": ball, "creature": creature, "tool": tool, "button": button, "panel": panel, "hub_store": hub_store, "hub_title": hub_title,
    "hub_settings": hub_settings,
    "planet": planet, "ship": ship, "door": door, "door_blue": door_blue, "light": light, "lever": lever, "logo": logo,
    "splash": splash,
    "backdrop": backdrop, "flame": flame, "dust": dust, "droplet": dot("sky"), "spark": dot("yellow"),
    "snow": dot("white"), "fruit": dot("orange"), "beam": beam, "laser": laser, "camera": camera,
    "machine": machine, "tree": tree, "grass": grass, "padbuttons": padbuttons, "padhelp": padhelp,
    "arrows": arrows, "portrait": portrait, "cursor": cursor, "zone": zone, "fan": fan, "crate": crate,
    "keeper": keeper,
    "orb": orb, "diamond": diamond, "paddle": paddle, "bubble": dot("cyan"), "leaf": dot("lime"),
    "lock": padlock, "hint": tool_hint, "shock": water, "pickup": tool_pickup,
    "elevator": elevator, "raft": raft, "heatraft": raft, "c4": charge,
    "pipe": pipe_piece, "pipesocket": pipe_socket, "teleporter": teleporter, "pad": lev_pad, "wind": wind,
    "lavabubble": lava_bubble, "node": node, "key": door_key, "lockblock": lock_block,
    "trapdoor": trap_door, "cart": mine_cart,
    "weight": weight, "firetube": firetube, "spinfire": dot("orange"),
    "sun": sun, "asteroid": asteroid, "book": log_book, "shaft": shaft, "ripple": water,
    "web": zone, "keycap": keycap, "spare": zone,
    "boots_left": boots(True), "boots_right": boots(False), "held_flashlight": held_flashlight,
    "held_magnet": held_magnet, "held_key": held_key,
}
from planet_4_art import STYLES as P4, night_sky as p4_night_sky  # noqa: E402
STYLES.update(P4)

# The hazards' and the scenery's own pictures.
STYLES.update({"web": web, "shock": shock, "firetube": firetube, "spinfire": spinfire, "leaf": leaf})


STYLES["story"] = story

# Planet art modules import their helpers from this module, also when it runs as a script.
sys.modules.setdefault("make_art", sys.modules[__name__])
BACKGROUNDS = {}  # background name -> function returning its picture
from planet_1_art import STYLES as P1; STYLES.update(P1)  # noqa: E402
from planet_3_art import STYLES as P3; STYLES.update(P3)  # noqa: E402
from planet_5_art import STYLES as P5, BACKGROUNDS as P5B; STYLES.update(P5); BACKGROUNDS.update(P5B)  # noqa: E402
from planet_2_art import STYLES as P2, BACKGROUNDS as P2B; STYLES.update(P2); BACKGROUNDS.update(P2B)  # noqa: E402,E702


def draw_sprite(s):
    w, h, frames = s["width"], s["height"], s["frames"]
    strip = Image.new("RGBA", (w * frames, h), (0, 0, 0, 0))
    style = STYLES[s["style"]]
    for k in range(frames):
        frame = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        style(ImageDraw.Draw(frame), w, h, k, frames, s["name"])
        strip.paste(frame, (k * w, 0))
    return strip


def main(data, out):
    os.makedirs(os.path.join(out, "sprites"), exist_ok=True)
    os.makedirs(os.path.join(out, "backgrounds"), exist_ok=True)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from build_data import read_sprites
    for s in read_sprites(os.path.join(data, "sprites.txt")):
        if s["style"] not in STYLES:
            sys.exit(f"make_art: {s['name']}: no drawing style {s['style']}")
        draw_sprite(s).save(os.path.join(out, "sprites", s["name"] + ".png"))
    with open(os.path.join(data, "assets.json"), encoding="utf-8") as f:
        assets = json.load(f)
    for b in assets["backgrounds"]:
        if not b:
            continue
        name = b["name"]
        if name in BACKGROUNDS:
            im = BACKGROUNDS[name]()
        elif name == "bg_label_plate":
            # A caption tag one line tall and wide enough for the longest
            # hub caption; on a planet it lies on the card in the card's colour.
            im = Image.new("RGBA", (PLATE_W, PLATE_H), (0, 0, 0, 0))
            ImageDraw.Draw(im).rounded_rectangle([0, 0, PLATE_W - 1, PLATE_H - 1], radius=6, fill=rgba("dusk"))
        elif name == "bg_night_sky_snow":
            im = p4_night_sky(name)
        else:
            im, d = star_sky(256, 256, name, "ink", 120)
            d.ellipse([40, 40, 64, 64], fill=rgba("yellow"))
            d.ellipse([46, 36, 70, 60], fill=rgba("ink"))
        im.save(os.path.join(out, "backgrounds", name + ".png"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
