"""Rii-Gosa (planet 5, rm_planet_5): the pictures of the species that live
there and of its scenery, and its forest night sky. Drawn like the rest of
make_art.py: the shared palette, a dark outline, two frames that sway or
bob; everything seeded by the sprite's name so every run draws the same.

STYLES maps a style name of sprites.txt to its drawer; BACKGROUNDS maps a
background name of assets.json to a function that returns its picture.
"""
import math

from PIL import Image, ImageDraw

from make_art import P, box, rbox, rgba, seeded, star_sky


def _leaf_blob(d, cx, cy, r, fill, shade, rng):
    """A round crown of leaves: a dark rim, a lighter top and a few specks."""
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(shade), outline=rgba("ink"))
    d.ellipse([cx - r + 2, cy - r + 1, cx + r - 3, cy + r - 4], fill=rgba(fill))
    for _ in range(max(3, r // 2)):
        x, y = cx + rng.randint(-r + 3, r - 3), cy + rng.randint(-r + 3, r - 5)
        d.point((x, y), fill=rgba("lime"))


def rg_bush(d, w, h, k, n, name):
    rng = seeded(name)
    sway = k % 2
    _leaf_blob(d, 7 + sway, h - 9, 6, "green", "teal", rng)
    _leaf_blob(d, w - 8 + sway, h - 9, 6, "green", "teal", rng)
    _leaf_blob(d, w // 2 + sway, h - 12, 8, "green", "teal", rng)
    for x, y in ((6, h - 13), (w - 8, h - 8), (w // 2 + 3, h - 17)):
        d.point((x + sway, y), fill=rgba("pink"))


def rg_tree(d, w, h, k, n, name):
    rng = seeded(name)
    sway = k % 2
    box(d, w // 2 - 4, h // 2 - 2, w // 2 + 3, h - 1, "brown")
    d.line([w // 2 - 2, h // 2 + 6, w // 2 - 2, h - 4], fill=rgba("umber"))
    d.line([w // 2 + 3, h - 1, w // 2 + 8, h - 1], fill=rgba("brown"))
    d.line([w // 2 - 4, h - 1, w // 2 - 9, h - 1], fill=rgba("brown"))
    _leaf_blob(d, w // 2 - 9 + sway, h // 2 - 8, 11, "green", "teal", rng)
    _leaf_blob(d, w // 2 + 9 + sway, h // 2 - 10, 11, "green", "teal", rng)
    _leaf_blob(d, w // 2 + sway, h // 2 - 20, 13, "green", "teal", rng)


def rg_fruit_tree(d, w, h, k, n, name):
    rg_tree(d, w, h, k, n, name)
    rng = seeded(name + "fruit")
    for _ in range(7):
        x, y = rng.randint(8, w - 10), rng.randint(6, h // 2 - 2)
        d.ellipse([x, y, x + 3, y + 3], fill=rgba("orange"), outline=rgba("red"))


def rg_jelly_tree(d, w, h, k, n, name):
    wob = 1 if k % 2 else -1
    trunk = [(w // 2 - 3 + wob * (1 if y % 8 < 4 else -1), y) for y in range(h // 2, h)]
    for x, y in trunk:
        d.line([x, y, x + 6, y], fill=rgba("pink"))
    d.line([w // 2 - 4, h // 2, w // 2 - 4, h - 1], fill=rgba("plum"))
    d.ellipse([3, 2 + (k % 2), w - 4, h // 2 + 8], fill=rgba("pink", 210), outline=rgba("plum"))
    d.ellipse([9, 6 + (k % 2), w - 18, h // 2 - 6], fill=rgba("white", 110))
    for x in range(8, w - 6, 7):
        d.line([x, h // 2 + 5, x + wob * 2, h // 2 + 13 + (x % 3)], fill=rgba("pink"))


def rg_brachiosaurus(d, w, h, k, n, name):
    step = k % 2
    # body, legs and tail
    d.ellipse([8, h - 30, w - 6, h - 10], fill=rgba("teal"), outline=rgba("ink"))
    for x in (12, 20, w - 20, w - 12):
        box(d, x + (step if x < w // 2 else -step), h - 14, x + 4, h - 1, "teal")
    d.polygon([(w - 8, h - 22), (w - 1, h - 14), (w - 8, h - 16)], fill=rgba("teal"), outline=rgba("ink"))
    # neck and head
    d.line([14, h - 24, 10, 12], fill=rgba("ink"), width=7)
    d.line([14, h - 24, 10, 12], fill=rgba("teal"), width=5)
    d.ellipse([2, 5 - step, 16, 14 - step], fill=rgba("teal"), outline=rgba("ink"))
    d.point((6, 8 - step), fill=rgba("yellow"))
    for x in range(18, w - 10, 6):
        d.point((x, h - 26), fill=rgba("lime"))


def rg_stink_bomb(d, w, h, k, n, name):
    puff = 2 if k % 2 else 0
    d.ellipse([3 - puff, 6 - puff, w - 4 + puff, h - 2], fill=rgba("lime"), outline=rgba("ink"))
    d.ellipse([7, 9, 10, 12], fill=rgba("white"), outline=rgba("ink"))
    d.ellipse([w - 11, 9, w - 8, 12], fill=rgba("white"), outline=rgba("ink"))
    d.line([9, h - 7, w - 10, h - 7], fill=rgba("ink"))
    if puff:
        for dx, dy in ((0, 0), (w - 5, 1), (w // 2, -2)):
            d.ellipse([dx, dy + 1, dx + 4, dy + 5], fill=rgba("green", 160))


def rg_giant_chicken(d, w, h, k, n, name):
    peck = k % 2
    box(d, 18, h - 14, 20, h - 1, "orange")
    box(d, 28, h - 14, 30, h - 1, "orange")
    d.ellipse([6, h - 40, w - 6, h - 10], fill=rgba("white"), outline=rgba("ink"))
    d.chord([10, h - 34, 30, h - 18], 0, 180, fill=rgba("grey"), outline=rgba("ink"))
    d.ellipse([w - 22, 4 + 4 * peck, w - 6, 22 + 4 * peck], fill=rgba("white"), outline=rgba("ink"))
    d.polygon([(w - 8, 11 + 4 * peck), (w - 1, 14 + 4 * peck), (w - 8, 16 + 4 * peck)], fill=rgba("yellow"),
              outline=rgba("ink"))
    d.polygon([(w - 18, 5 + 4 * peck), (w - 15, 0 + 4 * peck), (w - 12, 5 + 4 * peck)], fill=rgba("red"))
    d.point((w - 11, 10 + 4 * peck), fill=rgba("ink"))


def rg_sharanarc(d, w, h, k, n, name):
    """A long-legged night stalker with a glowing back."""
    lift = k % 2
    for i, x in enumerate((8, 16, w - 18, w - 10)):
        up = lift if i % 2 else 0
        d.line([x + 3, h - 30, x, h - 1 - up], fill=rgba("ink"), width=3)
        d.line([x + 3, h - 30, x, h - 1 - up], fill=rgba("plum"), width=1)
    d.ellipse([4, h - 44, w - 4, h - 24], fill=rgba("plum"), outline=rgba("ink"))
    for x in range(10, w - 8, 6):
        d.ellipse([x, h - 42, x + 3, h - 39], fill=rgba("cyan"))
    d.ellipse([w - 14, h - 48, w - 2, h - 36], fill=rgba("plum"), outline=rgba("ink"))
    d.point((w - 6, h - 43), fill=rgba("yellow"))
    d.point((w - 9, h - 43), fill=rgba("yellow"))


def rg_great_tree(d, w, h, k, n, name):
    rng = seeded(name)
    glow = "cyan" if k else "sky"
    # roots, trunk, crown
    d.polygon([(w // 2 - 10, h - 1), (w // 2 - 6, h // 2), (w // 2 + 6, h // 2), (w // 2 + 10, h - 1)],
              fill=rgba("brown"), outline=rgba("ink"))
    for dx in (-18, -12, 12, 18):
        d.line([w // 2, h - 8, w // 2 + dx, h - 1], fill=rgba("umber"), width=2)
    d.line([w // 2 - 2, h // 2 + 4, w // 2 - 3, h - 10], fill=rgba("umber"))
    if name.endswith("log"):
        return
    for cx, cy, r in ((w // 2 - 14, 30, 16), (w // 2 + 14, 28, 16), (w // 2, 16, 18), (w // 2, 38, 15)):
        _leaf_blob(d, cx, cy, r, "green", "teal", rng)
    for _ in range(12):
        x, y = rng.randint(6, w - 8), rng.randint(4, h // 2)
        d.point((x, y), fill=rgba(glow))


def rg_hay(d, w, h, k, n, name):
    d.chord([0, 2, w - 1, h * 2], 180, 360, fill=rgba("yellow"), outline=rgba("ink"))
    for x in range(3, w - 3, 3):
        d.line([x, h - 1, x + (1 if x % 2 else -1), 5 + (x % 4)], fill=rgba("tan"))
    if k:
        d.point((w // 2, 4), fill=rgba("white"))


def rg_machine(d, w, h, k, n, name):
    if w <= 32:  # a pumping part (frame 1) or the rocking lever (frame 0)
        if k:
            box(d, 8, 4, w - 9, h - 1, "grey")
            d.line([9, 8, w - 10, 8], fill=rgba("white"))
        else:
            box(d, 2, 2, w - 3, 6, "tan")
            box(d, w // 2 - 2, 6, w // 2 + 1, 12, "slate")
        return
    rbox(d, 0, 10, w - 1, h - 1, "slate", r=3)
    box(d, 4, 14, w - 5, 20, "dusk")
    for x in range(6, w - 6, 6):
        d.point((x, 17), fill=rgba("lime"))
    box(d, 6, 0, 18, 12, "grey")
    box(d, 34, 2, 40, 12, "grey")
    d.ellipse([w - 22, 24, w - 8, 38], fill=rgba("yellow"), outline=rgba("ink"))
    d.ellipse([w - 18, 28, w - 12, 34], fill=rgba("orange"))
    box(d, 6, h - 10, 26, h - 4, "teal")
    d.line([8, h - 7, 24, h - 7], fill=rgba("cyan"))


def rg_conveyor(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "slate", r=3)
    for x in range(2 + (k % 2) * 3, w - 3, 6):
        d.line([x, 3, x + 2, h - 4], fill=rgba("grey"))
    d.line([2, 1, w - 3, 1], fill=rgba("white"))


def forest_sky():
    """Deep blue night over a black forest line, stars and a green moon.
    365 pixels wide as the sky object scales it to the view's width; it puts
    row 183 some way above the view, so a wide view shows rows ~260-470:
    the moon, the hills and the forest's tops sit there, the rest is sky
    above and forest floor below for taller views."""
    w, h = 365, 640
    im, d = star_sky(w, h, "bg_night_sky_forest", "ink", 420)
    for y in range(300, h):  # a faint glow toward the horizon, stars kept
        t = min(1.0, 0.5 * (y - 300) / 140)
        glow = tuple(int(a + (b - a) * t) for a, b in zip(P["ink"], P["navy"])) + (255,)
        for x in range(w):
            if im.getpixel((x, y))[:3] == P["ink"]:
                im.putpixel((x, y), glow)
    d.ellipse([262, 272, 292, 302], fill=rgba("lime"))
    d.ellipse([269, 274, 297, 300], fill=rgba("ink"))
    rng = seeded("rii-gosa hills")
    far = [(x, 400 + int(12 * math.sin(x / 29.0)) + rng.randint(-2, 2)) for x in range(0, w + 8, 8)]
    d.polygon([(0, h)] + far + [(w, h)], fill=rgba("dusk"))
    forest = (20, 30, 38, 255)
    near = [(x, 440 + int(9 * math.sin(x / 13.0 + 1)) + rng.randint(-3, 3)) for x in range(0, w + 4, 4)]
    d.polygon([(0, h)] + near + [(w, h)], fill=forest)
    for x in range(5, w, 17):  # pointed tree tops along the near line
        top = 414 + rng.randint(-8, 8)
        d.polygon([(x - 7, 450), (x, top), (x + 7, 450)], fill=forest)
    for _ in range(30):  # fireflies
        x, y = rng.randrange(w), rng.randint(430, h - 4)
        d.point((x, y), fill=rgba("yellow"))
    return im


STYLES = {
    "rg_bush": rg_bush, "rg_tree": rg_tree, "rg_fruit_tree": rg_fruit_tree, "rg_jelly_tree": rg_jelly_tree,
    "rg_brachiosaurus": rg_brachiosaurus, "rg_stink_bomb": rg_stink_bomb, "rg_giant_chicken": rg_giant_chicken,
    "rg_sharanarc": rg_sharanarc, "rg_great_tree": rg_great_tree, "rg_hay": rg_hay, "rg_machine": rg_machine,
    "rg_conveyor": rg_conveyor,
}

BACKGROUNDS = {"bg_night_sky_forest": forest_sky}
