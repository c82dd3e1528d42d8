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
    box(d, 0, 0, w - 1, h - 1, "umber", "umber")
    r = seeded(name)
    for _ in range(10):
        x, y = r.randrange(w), r.randrange(2, h)
        d.point((x, y), fill=rgba("brown"))
    d.rectangle([0, 0, w - 1, 2], fill=rgba("green"))
    d.line([0, 3, w - 1, 3], fill=rgba("teal"))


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


def ball(d, w, h, k, n, name):
    d.ellipse([0, 0, w - 1, h - 1], fill=rgba("red"), outline=rgba("ink"))
    d.line([w // 2, 1, w // 2, h - 2], fill=rgba("white"))
    d.arc([6, 2, w - 7, h - 3], 90, 270, fill=rgba("white"))
    d.ellipse([7, 6, 12, 10], fill=rgba("orange"))


def creature(d, w, h, k, n, name):
    r = seeded(name)
    body, belly = hue_of(name), hue_of(name, 3)
    bob = k % 2
    if h > 40:
        # tall: trunk or neck with a crown
        box(d, w // 2 - 4, h // 2, w // 2 + 3, h - 1, "brown")
        d.ellipse([2, 2 + bob, w - 3, h // 2 + 8 + bob], fill=rgba(body), outline=rgba("ink"))
        for _ in range(6):
            x, y = r.randrange(6, w - 8), r.randrange(6, h // 2)
            d.ellipse([x, y + bob, x + 4, y + 4 + bob], fill=rgba(belly))
    else:
        d.ellipse([2, 6 + bob, w - 3, h - 2], fill=rgba(body), outline=rgba("ink"))
        d.ellipse([6, 12 + bob, w - 7, h - 4], fill=rgba(belly))
        ex = w - 10
        d.ellipse([ex, 8 + bob, ex + 5, 13 + bob], fill=rgba("white"), outline=rgba("ink"))
        d.point((ex + 3, 10 + bob), fill=rgba("ink"))
        legs = 2 + r.randrange(3)
        for i in range(legs):
            x = 5 + i * (w - 10) // max(1, legs - 1) if legs > 1 else w // 2
            d.line([x, h - 3, x + (1 if k % 2 else -1), h - 1], fill=rgba("ink"))


def tool(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, hue_of(name), r=3)
    initials = "".join(part[0] for part in name[4:].replace("_icon", "").split("_"))[:2].upper()
    text_centre(d, w, h, initials, 7, "white")


def button(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "navy", r=4)
    d.rounded_rectangle([2, 2, w - 3, h // 2], radius=3, fill=rgba("blue"))


def panel(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "dusk", r=6)
    d.rounded_rectangle([3, 3, w - 4, h - 4], radius=4, outline=rgba("slate"))


def planet(d, w, h, k, n, name):
    colours = [("green", "teal"), ("sky", "blue"), ("orange", "red"), ("white", "grey"), ("lime", "green")]
    a, b = colours[k % len(colours)]
    d.ellipse([2, 2, w - 3, h - 3], fill=rgba(a), outline=rgba("ink"))
    for y in range(10, h - 8, 10):
        d.chord([2, 2, w - 3, h - 3], 0, 0, fill=None)
        d.line([8, y, w - 9, y + 3], fill=rgba(b), width=3)
    d.ellipse([10, 10, 22, 20], fill=rgba("white", 90))


def ship(d, w, h, k, n, name):
    hull = HUES[k % len(HUES)] if n > 1 else "grey"
    d.polygon([(2, h - 6), (w // 2, 2), (w - 3, h - 6)], fill=rgba(hull), outline=rgba("ink"))
    box(d, 6, h - 8, w - 7, h - 4, "slate")
    d.ellipse([w // 2 - 5, 10, w // 2 + 5, 18], fill=rgba("cyan"), outline=rgba("ink"))
    d.rectangle([8, h - 4, 14, h - 1], fill=rgba("orange"))
    d.rectangle([w - 15, h - 4, w - 9, h - 1], fill=rgba("orange"))


def door(d, w, h, k, n, name):
    box(d, 0, 0, w - 1, h - 1, "slate")
    if k == 0:
        box(d, 3, 3, w - 4, h - 4, "dusk")
    elif k == 1:
        box(d, 3, 3, w - 4, h // 2, "dusk")
    d.rectangle([w // 2 - 1, 6, w // 2, 9], fill=rgba(["red", "yellow", "green"][k % 3]))


def light(d, w, h, k, n, name):
    d.ellipse([0, 0, w - 1, h - 1], fill=rgba(["red", "green", "yellow", "sky"][k % 4]), outline=rgba("ink"))
    d.point((2, 2), fill=rgba("white"))


def lever(d, w, h, k, n, name):
    if k == 0:
        d.line([w // 2, h - 4, w // 2, 4], fill=rgba("grey"), width=2)
        d.ellipse([w // 2 - 3, 0, w // 2 + 3, 6], fill=rgba("red"), outline=rgba("ink"))
    else:
        box(d, 1, h - 8, w - 2, h - 1, "slate")


def logo(d, w, h, k, n, name):
    text_centre(d, w, h, "VOIDTREKKER", 11, "yellow")


def backdrop(d, w, h, k, n, name):
    base = ["ink", "navy", "plum"][k % 3]
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba(base))
    r = seeded(name + str(k))
    for _ in range(40):
        x, y = r.randrange(w), r.randrange(h)
        d.point((x, y), fill=rgba(r.choice(["white", "grey", "cyan", "yellow"])))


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


def laser(d, w, h, k, n, name):
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba("red"))
    d.line([w // 2, 0, w // 2, h - 1], fill=rgba("pink"))


def camera(d, w, h, k, n, name):
    if "head" in name:
        rbox(d, 1, 4, w - 2, h - 5, "grey", r=2)
        d.ellipse([w - 7, 5, w - 2, 10], fill=rgba("red" if k == 0 else "dusk"), outline=rgba("ink"))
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
    text_centre(d, w, 20, ["Controls", "Controles", "Controls", "Controles"][k % 4], 10)


def arrows(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "navy", r=5)
    c, m = w // 2, 8
    pts = {0: [(m, c), (w - m, m), (w - m, h - m)], 1: [(w - m, c), (m, m), (m, h - m)],
           2: [(c, m), (m, h - m), (w - m, h - m)], 3: [(c, h - m), (m, m), (w - m, m)]}[k % 4]
    d.polygon(pts, fill=rgba("white"))


def portrait(d, w, h, k, n, name):
    rbox(d, 0, 0, w - 1, h - 1, "dusk", r=4)
    if k == 0:  # shopkeeper
        d.ellipse([8, 8, w - 9, h - 4], fill=rgba("lime"), outline=rgba("ink"))
        d.ellipse([14, 18, 20, 24], fill=rgba("white"))
        d.ellipse([w - 21, 18, w - 15, 24], fill=rgba("white"))
    else:  # the boss
        d.ellipse([10, 6, w - 11, h - 6], fill=rgba("tan"), outline=rgba("ink"))
        d.rectangle([14, 18, w - 15, 22], fill=rgba("ink"))
        d.arc([16, 26, w - 17, 36], 0, 180, fill=rgba("ink"))


def cursor(d, w, h, k, n, name):
    d.polygon([(0, 0), (0, 12), (4, 9), (7, 15), (9, 14), (6, 8), (11, 8)], fill=rgba("white"), outline=rgba("ink"))


def zone(d, w, h, k, n, name):
    d.rectangle([0, 0, w - 1, h - 1], outline=rgba("yellow", 120))


def simple(fill):
    def draw(d, w, h, k, n, name):
        rbox(d, 0, 0, w - 1, h - 1, fill, r=2)
        if n > 1:
            d.rectangle([2, 2, 2 + k, 3], fill=rgba("white"))
    return draw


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
    "hero": hero, "block": block, "ground": ground, "dirt": dirt, "rock": rock, "lava": lava, "water": water,
    "acorn": acorn, "ball": ball, "creature": creature, "tool": tool, "button": button, "panel": panel,
    "planet": planet, "ship": ship, "door": door, "light": light, "lever": lever, "logo": logo,
    "backdrop": backdrop, "flame": flame, "dust": dust, "droplet": dot("sky"), "spark": dot("yellow"),
    "snow": dot("white"), "fruit": dot("orange"), "beam": beam, "laser": laser, "camera": camera,
    "machine": machine, "tree": tree, "grass": grass, "padbuttons": padbuttons, "padhelp": padhelp,
    "arrows": arrows, "portrait": portrait, "cursor": cursor, "zone": zone, "fan": fan, "crate": crate,
    "orb": orb, "diamond": diamond, "paddle": paddle, "bubble": dot("cyan"), "leaf": dot("lime"),
    "lock": simple("yellow"), "hint": simple("yellow"), "shock": water, "pickup": simple("yellow"),
    "elevator": simple("grey"), "raft": simple("orange"), "heatraft": simple("red"), "c4": simple("red"),
    "pipe": simple("grey"), "teleporter": simple("plum"), "pad": simple("cyan"), "wind": simple("white"),
    "lavabubble": dot("orange"), "node": simple("sky"), "key": simple("yellow"), "lockblock": simple("slate"),
    "conveyor": simple("slate"), "hay": simple("yellow"), "trapdoor": simple("brown"), "cart": simple("slate"),
    "weight": simple("dusk"), "firetube": simple("red"), "spinfire": dot("orange"), "lasermaker": simple("red"),
    "sun": dot("yellow"), "asteroid": dot("grey"), "book": simple("red"), "shaft": beam, "ripple": water,
    "web": zone, "keycap": simple("grey"), "spare": zone,
}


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
        if name == "bg_label_plate":
            im = Image.new("RGBA", (130, 42), (0, 0, 0, 0))
            rbox(ImageDraw.Draw(im), 0, 0, 129, 41, "dusk", r=6)
        elif name == "bg_night_sky_snow":
            im, d = star_sky(256, 256, name, "navy", 90)
            d.ellipse([180, 30, 212, 62], fill=rgba("white"))
        else:
            im, d = star_sky(256, 256, name, "ink", 120)
            d.ellipse([40, 40, 64, 64], fill=rgba("yellow"))
            d.ellipse([46, 36, 70, 60], fill=rgba("ink"))
        im.save(os.path.join(out, "backgrounds", name + ".png"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
