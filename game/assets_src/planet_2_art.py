"""Planet 2 (Samiar), a rainy water world: its creatures, the eel's shocked
water and the two scrolling skies (slow clouds behind, fast rain in front).

STYLES maps a sprite's drawing style to its function (the make_art.py
signature: draw, width, height, frame, frames, sprite name); BACKGROUNDS maps
a background's name to a function making its image.
"""
import hashlib
import math
import random

from PIL import Image, ImageDraw

# The game's palette (as in make_art.py) and a few sea colours of this planet.
P = {
    "ink": (26, 28, 44), "navy": (41, 54, 111), "blue": (59, 93, 201), "sky": (65, 166, 246),
    "cyan": (115, 239, 247), "white": (244, 244, 244), "grey": (148, 176, 194), "slate": (86, 108, 134),
    "dusk": (51, 60, 87), "plum": (93, 39, 93), "red": (177, 62, 83), "orange": (239, 125, 87),
    "yellow": (255, 205, 117), "lime": (167, 240, 112), "green": (56, 183, 100), "teal": (37, 113, 121),
    "brown": (122, 74, 42), "tan": (184, 118, 62), "umber": (74, 47, 31), "pink": (240, 150, 190),
}


def rgba(name, alpha=255):
    return P[name] + (alpha,)


def seeded(name):
    return random.Random(int(hashlib.sha1(name.encode()).hexdigest()[:12], 16))

SEA = {"deep": (22, 54, 92), "foam": (210, 236, 246), "kelp": (40, 120, 96), "glow": (190, 255, 170)}


def c(name, alpha=255):
    return (SEA[name] + (alpha,)) if name in SEA else rgba(name, alpha)


def outline_ellipse(d, box, fill, alpha=255):
    d.ellipse(box, fill=c(fill, alpha), outline=c("ink"))


def fish_eye(d, x, y):
    d.rectangle([x, y, x + 2, y + 2], fill=c("white"))
    d.point((x + 1, y + 1), fill=c("ink"))


def glow_fish(d, w, h, k, n, name):
    """A small round fish with a lit lure over its head; the lure pulses."""
    d.ellipse([2, 2, 21, 21], fill=c("glow", 60 if k else 30))
    outline_ellipse(d, [5, 8, 18, 18], "teal")
    d.polygon([(5, 13), (1, 9 + k), (1, 17 - k)], fill=c("cyan"), outline=c("ink"))
    d.line([14, 8, 16, 3, 19, 4], fill=c("ink"))
    d.ellipse([17, 2, 21, 6], fill=c("glow" if k else "yellow"))
    fish_eye(d, 13, 10)


def balloon_squid(d, w, h, k, n, name):
    """A pink gas bag with trailing tentacles that sway."""
    outline_ellipse(d, [4, 1, 19, 14], "pink")
    d.ellipse([7, 3, 11, 6], fill=c("white", 160))
    for i, x in enumerate((6, 10, 14, 18)):
        sway = (1 if (i + k) % 2 else -1)
        d.line([x, 14, x + sway, 18, x, 22], fill=c("plum"), width=1)
    fish_eye(d, 8, 8)
    fish_eye(d, 13, 8)


def fat_lip(d, w, h, k, n, name):
    """A plump fish with big red lips; the male is blue, the female orange."""
    male = name.endswith("_male")
    body = "sky" if male else "orange"
    outline_ellipse(d, [4, 5, 20, 19], body)
    d.polygon([(5, 12), (0, 7 + k), (0, 17 - k)], fill=c(body), outline=c("ink"))
    d.ellipse([17, 9, 23, 16], fill=c("red"), outline=c("ink"))
    d.line([18, 12, 22, 12 + (1 if k else 0)], fill=c("ink"))
    d.polygon([(10, 5), (14, 1), (15, 6)], fill=c("yellow" if not male else "blue"), outline=c("ink"))
    fish_eye(d, 14, 8)


def sea_woodlouse(d, w, h, k, n, name):
    """Armoured plates seen from above, legs paddling."""
    for i in range(5):
        y = 4 + i * 3
        d.line([4, y + 1, 1, y + 1 + (k if i % 2 else -k)], fill=c("ink"))
        d.line([19, y + 1, 22, y + 1 + (-k if i % 2 else k)], fill=c("ink"))
    outline_ellipse(d, [4, 3, 19, 21], "slate")
    for y in range(7, 20, 3):
        d.line([6, y, 17, y], fill=c("grey"))
    d.line([9, 3, 7, 0], fill=c("ink"))
    d.line([14, 3, 16, 0], fill=c("ink"))


def palm_tree(d, w, h, k, n, name):
    """A leaning ringed trunk, coconuts and drooping fronds that sway."""
    sway = 1 if k else 0
    for i in range(10):
        y = h - 1 - i * 5
        x = w // 2 - 3 + int(i * 0.6)
        d.rectangle([x, y - 5, x + 5, y], fill=c("tan"), outline=c("brown"))
    top_x, top_y = w // 2 + 3, 14
    for ang in (200, 235, 270, 305, 340, 160, 20):
        a = math.radians(ang)
        ex, ey = top_x + math.cos(a) * 22, top_y - math.sin(a) * 10 + 10
        d.line([top_x, top_y, (top_x + ex) / 2, top_y - 6 + sway, ex + sway, ey], fill=c("green"), width=4)
        d.line([top_x, top_y, (top_x + ex) / 2, top_y - 6 + sway, ex + sway, ey], fill=c("lime"), width=1)
    for dx in (-3, 1, 4):
        d.ellipse([top_x + dx, top_y + 2, top_x + dx + 4, top_y + 6], fill=c("umber"), outline=c("ink"))


def electric_eel(d, w, h, k, n, name):
    """A long yellow-banded body in a wave; sparks on the second frame."""
    pts = [(1 + x, 12 + math.sin((x + k * 6) / 3.5) * 4) for x in range(0, 21)]
    d.line(pts, fill=c("ink"), width=6)
    d.line(pts, fill=c("teal"), width=4)
    for x in range(3, 20, 5):
        d.point(pts[x], fill=c("yellow"))
    fish_eye(d, 18, int(pts[19][1]) - 2)
    if k:
        for x, y in ((4, 3), (12, 2), (20, 20), (8, 21)):
            d.line([x, y, x + 2, y + 2, x, y + 4], fill=c("yellow"))


def shock_water(d, w, h, k, n, name):
    """Water crackling with current."""
    d.rectangle([0, 0, w - 1, h - 1], fill=c("sky", 120))
    r = seeded(name + str(k))
    for _ in range(2):
        x, y = r.randrange(w - 4), r.randrange(h - 4)
        d.line([x, y, x + 3, y + 2, x + 1, y + 4, x + 4, y + 6], fill=c("yellow"))


def clouds():
    """Grey rain clouds on a low, tiling sky band (drifts left and down)."""
    w, h = 256, 256
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    r = seeded("bg_planet_2_clouds")
    for _ in range(9):
        cx, cy, s = r.randrange(w), r.randrange(h), r.randrange(18, 34)
        shade = r.choice(["grey", "slate", "dusk"])
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                for j in range(4):
                    ox = (j - 1.5) * s * 0.8
                    d.ellipse([cx + dx + ox - s, cy + dy - s * 0.5, cx + dx + ox + s, cy + dy + s * 0.5],
                              fill=c(shade, 90))
    return im


def rain():
    """Thin slanted streaks, transparent between them (falls fast, to the left)."""
    w, h = 128, 128
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    r = seeded("bg_planet_2_rain")
    for _ in range(40):
        x, y = r.randrange(w), r.randrange(h)
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                d.line([x + dx, y + dy, x + dx - 4, y + dy + 6], fill=c("foam", 110))
    return im


STYLES = {
    "p2_glow_fish": glow_fish, "p2_balloon_squid": balloon_squid, "p2_fat_lip": fat_lip,
    "p2_sea_woodlouse": sea_woodlouse, "p2_palm_tree": palm_tree, "p2_electric_eel": electric_eel,
    "p2_shock_water": shock_water,
}
BACKGROUNDS = {"bg_planet_2_clouds": clouds, "bg_planet_2_rain": rain}
