"""Planet 4's pictures (Dihydrogen Monoxide Prime, a snowy night): its
species, the snowflakes and the night sky behind the room. make_art.py takes
STYLES into its own table and calls night_sky() for background 23. Same
palette and outline as make_art.py; everything seeded, so every run draws the
same pixels."""
import hashlib
import math
import random

from PIL import Image, ImageDraw

P = {
    "ink": (26, 28, 44), "navy": (41, 54, 111), "blue": (59, 93, 201), "sky": (65, 166, 246),
    "cyan": (115, 239, 247), "white": (244, 244, 244), "grey": (148, 176, 194), "slate": (86, 108, 134),
    "dusk": (51, 60, 87), "plum": (93, 39, 93), "red": (177, 62, 83), "orange": (239, 125, 87),
    "yellow": (255, 205, 117), "lime": (167, 240, 112), "green": (56, 183, 100), "teal": (37, 113, 121),
    "brown": (122, 74, 42), "tan": (184, 118, 62), "umber": (74, 47, 31), "pink": (240, 150, 190),
}


def c(name, alpha=255):
    return P[name] + (alpha,)


def seeded(name):
    return random.Random(int(hashlib.sha1(name.encode()).hexdigest()[:12], 16))


def eye(d, x, y, colour="white"):
    d.rectangle([x, y, x + 2, y + 2], fill=c(colour))
    d.point((x + 1, y + 1), fill=c("ink"))


def pine(d, w, h, k, n, name):
    """Frame 0 a green pine, frame 1 (planet 4's) the same pine under snow."""
    d.rectangle([w // 2 - 3, h - 14, w // 2 + 2, h - 1], fill=c("umber"), outline=c("ink"))
    for i in range(4):
        top = 2 + i * 12
        half = 8 + i * 5
        d.polygon([(w // 2, top), (w // 2 + half, top + 18), (w // 2 - half, top + 18)],
                  fill=c("teal" if i % 2 else "green"), outline=c("ink"))
        if k:
            d.polygon([(w // 2, top + 1), (w // 2 + half // 2, top + 9), (w // 2 - half // 2, top + 9)],
                      fill=c("white"))
            d.line([w // 2 - half + 2, top + 17, w // 2 + half - 2, top + 17], fill=c("white"))


def ninja_tree(d, w, h, k, n, name):
    """A dark pine with a red mask and watchful eyes; it leans as it sneaks."""
    lean = 2 if k else -2
    d.rectangle([w // 2 - 3, h - 16, w // 2 + 2, h - 1], fill=c("umber"), outline=c("ink"))
    for i in range(3):
        top = 4 + i * 14
        half = 10 + i * 5
        d.polygon([(w // 2 + lean, top), (w // 2 + half, top + 20), (w // 2 - half, top + 20)],
                  fill=c("dusk"), outline=c("ink"))
        d.line([w // 2 - half + 3, top + 19, w // 2 + half - 3, top + 19], fill=c("white"))
    d.rectangle([w // 2 - 12 + lean, 24, w // 2 + 11 + lean, 28], fill=c("red"))
    d.line([w // 2 + 11 + lean, 26, w // 2 + 18 + lean, 30 + k * 2], fill=c("red"))
    eye(d, w // 2 - 8 + lean, 25)
    eye(d, w // 2 + 4 + lean, 25)


def furry_beast(d, w, h, k, n, name):
    """A round white-furred beast on short legs."""
    b = k
    d.ellipse([1, 3 + b, w - 2, h - 4], fill=c("white"), outline=c("slate"))
    for x in range(3, w - 3, 4):
        d.line([x, 4 + b, x + 1, 1 + b], fill=c("grey"))
    d.rectangle([5, h - 5, 8, h - 1], fill=c("slate"))
    d.rectangle([w - 9, h - 5, w - 6, h - 1], fill=c("slate"))
    eye(d, 6, 9 + b)
    eye(d, 14, 9 + b)
    d.line([9, 15 + b, 14, 15 + b], fill=c("ink"))


def spirit_wolf(d, w, h, k, n, name):
    """A pale blue wolf with a glowing tail."""
    leg = 1 if k else 0
    d.ellipse([3, 8, w - 6, 18], fill=c("sky", 220), outline=c("cyan"))
    d.polygon([(w - 9, 4), (w - 1, 9), (w - 3, 14), (w - 10, 13)], fill=c("sky", 230), outline=c("cyan"))
    d.polygon([(w - 8, 4), (w - 6, 0), (w - 5, 5)], fill=c("cyan"))
    d.polygon([(4, 11), (0, 4 + leg * 2), (2, 13)], fill=c("cyan", 200))
    for x in (5, 9, 14, 17):
        d.line([x, 17, x + (leg if x % 2 else -leg), h - 1], fill=c("cyan"))
    d.point((w - 5, 8), fill=c("white"))


def dragon(d, w, h, k, n, name):
    """A red ice-cave dragon standing tall, wings up (frame 1) or folded."""
    d.ellipse([8, 24, w - 8, h - 8], fill=c("red"), outline=c("ink"))
    d.ellipse([14, 32, w - 14, h - 12], fill=c("orange"))
    wing = 4 if k else 14
    d.polygon([(12, 30), (0, wing), (6, 36)], fill=c("plum"), outline=c("ink"))
    d.polygon([(w - 12, 30), (w - 1, wing), (w - 7, 36)], fill=c("plum"), outline=c("ink"))
    d.ellipse([14, 4, w - 14, 28], fill=c("red"), outline=c("ink"))
    d.polygon([(18, 6), (16, 0), (22, 5)], fill=c("yellow"))
    d.polygon([(w - 18, 6), (w - 16, 0), (w - 22, 5)], fill=c("yellow"))
    eye(d, 18, 12, "yellow")
    eye(d, w - 21, 12, "yellow")
    d.line([20, 22, w - 20, 22], fill=c("ink"))
    d.rectangle([12, h - 9, 18, h - 1], fill=c("red"), outline=c("ink"))
    d.rectangle([w - 19, h - 9, w - 13, h - 1], fill=c("red"), outline=c("ink"))


def slime_ball(d, w, h, k, n, name):
    """A green slime drop that squashes and stretches."""
    squash = 3 if k else 0
    d.ellipse([1 - squash, 4 + squash, w - 2 + squash, h - 1], fill=c("lime", 230), outline=c("green"))
    d.ellipse([5, 7 + squash, 9, 10 + squash], fill=c("white", 200))
    eye(d, 8, 12 + squash)
    eye(d, 14, 12 + squash)


def crystal_beast(d, w, h, k, n, name):
    """A beast of ice crystals; the crystals glint in turn."""
    d.polygon([(2, h - 2), (6, 8), (12, 2), (18, 8), (w - 2, h - 2)], fill=c("cyan", 220), outline=c("blue"))
    d.polygon([(7, 9), (12, 3), (16, 9), (12, 15)], fill=c("white" if k else "sky"))
    d.polygon([(3, h - 3), (7, 14), (10, h - 3)], fill=c("sky" if k else "white"))
    d.polygon([(14, h - 3), (18, 13), (w - 4, h - 3)], fill=c("sky"))
    eye(d, 8, 16, "yellow")
    eye(d, 14, 16, "yellow")


def snow(d, w, h, k, n, name):
    """Snowflakes: a dot, a plus, a cross, a larger dot."""
    if k == 0:
        d.rectangle([1, 1, 2, 2], fill=c("white"))
    elif k == 1:
        d.line([2, 0, 2, 3], fill=c("white"))
        d.line([0, 2, 3, 2], fill=c("white"))
    elif k == 2:
        d.point([(0, 0), (3, 0), (1, 1), (2, 2), (0, 3), (3, 3), (1, 2), (2, 1)], fill=c("white"))
    else:
        d.ellipse([0, 0, 3, 3], fill=c("white", 220))


STYLES = {
    "p4_pine": pine, "p4_ninja_tree": ninja_tree, "p4_furry_beast": furry_beast, "p4_spirit_wolf": spirit_wolf,
    "p4_dragon": dragon, "p4_slime_ball": slime_ball, "p4_crystal_beast": crystal_beast, "p4_snow": snow,
}


def night_sky(name, w=365, h=366):
    """Background 23: a deep blue night with stars, a green aurora, the moon and
    snowy mountains along the bottom."""
    r = seeded(name)
    im = Image.new("RGBA", (w, h), c("ink"))
    d = ImageDraw.Draw(im)
    for y in range(h):
        t = y / h
        top, bottom = P["ink"], P["navy"]
        d.line([0, y, w, y], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    for _ in range(220):
        x, y = r.randrange(w), r.randrange(h * 2 // 3)
        d.point((x, y), fill=c(r.choice(["white", "grey", "cyan", "yellow"])))
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    g = ImageDraw.Draw(glow)
    for band in range(3):
        base = 70 + band * 18
        for x in range(w):
            y = base + int(14 * math.sin((x + band * 40) / 37.0))
            g.line([x, y, x, y + 10 + band * 3], fill=c("lime" if band != 1 else "cyan", 36))
    im.alpha_composite(glow)
    d = ImageDraw.Draw(im)
    d.ellipse([280, 24, 316, 60], fill=c("white"))
    d.ellipse([290, 30, 298, 38], fill=c("grey"))
    d.ellipse([302, 44, 308, 50], fill=c("grey"))
    for layer, (colour, base, peak) in enumerate((("slate", 300, 90), ("dusk", 330, 60))):
        pts = [(0, h)]
        x = -20
        while x < w + 40:
            pts.append((x, base - r.randrange(peak // 2, peak)))
            x += r.randrange(40, 80)
            pts.append((x, base - r.randrange(0, peak // 4)))
            x += r.randrange(20, 40)
        pts.append((w, h))
        d.polygon(pts, fill=c(colour))
        for (px, py) in pts[1:-1:2]:
            d.polygon([(px, py), (px - 10, py + 12), (px + 10, py + 12)], fill=c("white"))
    return im
