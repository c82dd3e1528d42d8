"""Planet 3's own pictures: the creatures of Vulcan's hot caves (the Pixie,
the Bulbous Elf, the Bat resting and flying, the Venus Mousetrap, the
Spider, the Rock Monster, the Lava Serpent and the Lava Crab). Same palette
and ink outline as make_art.py; frames flap, bob, snap or open a mouth.
"""
import math


def rgba(name, alpha=255):
    # make_art's palette, looked up when drawing (make_art imports this file).
    import make_art
    return make_art.P[name] + (alpha,)


def _eye(d, x, y, r=1, glow=None):
    d.ellipse([x - r, y - r, x + r + 1, y + r + 1], fill=rgba(glow or "white"), outline=rgba("ink"))
    d.point((x + (1 if r > 1 else 0), y), fill=rgba("ink"))


def pixie(d, w, h, k, n, name):
    """A tiny glowing imp with flame-orange hair and buzzing wings."""
    bob = k % 2
    # glow
    d.ellipse([3, 2 + bob, w - 4, h - 3 + bob], fill=rgba("yellow", 50))
    # wings, up in frame 0 and down in frame 1
    wy = 5 if k % 2 == 0 else 10
    d.ellipse([1, wy, w // 2 - 2, wy + 6], fill=rgba("cyan", 170), outline=rgba("sky"))
    d.ellipse([w // 2 + 1, wy, w - 2, wy + 6], fill=rgba("cyan", 170), outline=rgba("sky"))
    # body and head
    d.ellipse([w // 2 - 3, 12 + bob, w // 2 + 3, h - 4 + bob], fill=rgba("lime"), outline=rgba("ink"))
    d.ellipse([w // 2 - 4, 5 + bob, w // 2 + 4, 13 + bob], fill=rgba("lime"), outline=rgba("ink"))
    d.polygon([(w // 2 - 4, 7 + bob), (w // 2, 1 + bob), (w // 2 + 4, 7 + bob)], fill=rgba("orange"),
              outline=rgba("red"))
    _eye(d, w // 2 + 1, 9 + bob)


def bulbous_elf(d, w, h, k, n, name):
    """A round, red-cheeked elf in a tan tunic, a pointed cap and big ears."""
    step = 1 if k % 2 else -1
    d.ellipse([4, 8, w - 5, h - 3], fill=rgba("tan"), outline=rgba("ink"))
    d.line([5, h - 8, w - 6, h - 8], fill=rgba("brown"), width=2)
    # head, ears, cap
    d.ellipse([7, 2, w - 8, 13], fill=rgba("pink"), outline=rgba("ink"))
    d.polygon([(5, 6), (8, 8), (8, 10)], fill=rgba("pink"), outline=rgba("ink"))
    d.polygon([(w - 6, 6), (w - 9, 8), (w - 9, 10)], fill=rgba("pink"), outline=rgba("ink"))
    d.polygon([(7, 5), (w // 2, -1), (w - 8, 5)], fill=rgba("red"), outline=rgba("ink"))
    _eye(d, w // 2 + 2, 7)
    d.point((w // 2 + 4, 10), fill=rgba("red"))
    # feet
    d.line([8, h - 3, 8 + step, h - 1], fill=rgba("ink"), width=2)
    d.line([w - 9, h - 3, w - 9 - step, h - 1], fill=rgba("ink"), width=2)


def bat(d, w, h, k, n, name):
    """Resting: hanging head down, wings folded (frame 1 stretches). Flying:
    wings beat over three frames."""
    flying = "flight" in name
    if not flying:
        d.line([w // 2, 0, w // 2, 3], fill=rgba("ink"))
        d.ellipse([w // 2 - 5, 3, w // 2 + 5, 17], fill=rgba("plum"), outline=rgba("ink"))
        spread = 2 * (k % 2)
        d.polygon([(w // 2 - 5, 5), (w // 2 - 8 - spread, 9), (w // 2 - 5, 16)], fill=rgba("dusk"), outline=rgba("ink"))
        d.polygon([(w // 2 + 5, 5), (w // 2 + 8 + spread, 9), (w // 2 + 5, 16)], fill=rgba("dusk"), outline=rgba("ink"))
        d.point((w // 2 - 2, 14), fill=rgba("orange"))
        d.point((w // 2 + 2, 14), fill=rgba("orange"))
        return
    tip = [2, 9, 15][k % 3]
    for side in (-1, 1):
        cx = w // 2
        pts = [(cx, 10), (cx + side * 11, tip), (cx + side * 9, 15), (cx + side * 5, 13), (cx, 15)]
        d.polygon(pts, fill=rgba("dusk"), outline=rgba("ink"))
    d.ellipse([w // 2 - 4, 7, w // 2 + 4, 17], fill=rgba("plum"), outline=rgba("ink"))
    d.polygon([(w // 2 - 3, 8), (w // 2 - 4, 4), (w // 2 - 1, 7)], fill=rgba("plum"), outline=rgba("ink"))
    d.polygon([(w // 2 + 3, 8), (w // 2 + 4, 4), (w // 2 + 1, 7)], fill=rgba("plum"), outline=rgba("ink"))
    d.point((w // 2 - 2, 11), fill=rgba("orange"))
    d.point((w // 2 + 2, 11), fill=rgba("orange"))


def mousetrap(d, w, h, k, n, name):
    """A Venus Mousetrap: two toothed red jaws on a stem; frame 1 snaps shut."""
    d.line([w // 2, h - 1, w // 2, h // 2 + 2], fill=rgba("green"), width=3)
    d.polygon([(w // 2, h - 3), (3, h - 7), (w // 2 - 2, h - 5)], fill=rgba("lime"), outline=rgba("ink"))
    d.polygon([(w // 2, h - 3), (w - 4, h - 8), (w // 2 + 2, h - 5)], fill=rgba("lime"), outline=rgba("ink"))
    gap = 6 if k == 0 else 1
    top, mid = 2, h // 2 - 1
    d.chord([2, top, w - 3, mid + 4], 180, 360, fill=rgba("red"), outline=rgba("ink"))
    d.chord([2, mid - 4 + gap, w - 3, mid + 8 + gap], 0, 180, fill=rgba("red"), outline=rgba("ink"))
    for x in range(5, w - 4, 4):
        d.polygon([(x, mid), (x + 1, mid + 3), (x + 2, mid)], fill=rgba("white"))
        d.polygon([(x, mid + 2 + gap), (x + 1, mid - 1 + gap), (x + 2, mid + 2 + gap)], fill=rgba("white"))
    d.point((w // 2 - 3, top + 4), fill=rgba("pink"))
    d.point((w // 2 + 3, top + 5), fill=rgba("pink"))


def spider(d, w, h, k, n, name):
    """A black cave spider: eight jointed legs, a red hourglass, four eyes."""
    for i in range(4):
        y = 8 + i * 3
        lift = (1 if (i + k) % 2 else -1)
        for side in (-1, 1):
            x0, x1 = w // 2 + side * 4, w // 2 + side * 9
            d.line([x0, y, x1, y - 3 + lift], fill=rgba("ink"))
            d.line([x1, y - 3 + lift, w // 2 + side * 11, y + 3], fill=rgba("ink"))
    d.ellipse([w // 2 - 5, 9, w // 2 + 5, h - 3], fill=rgba("ink"), outline=rgba("dusk"))
    d.ellipse([w // 2 - 3, 3, w // 2 + 3, 10], fill=rgba("ink"), outline=rgba("dusk"))
    d.polygon([(w // 2 - 2, 13), (w // 2 + 2, 13), (w // 2, 16), (w // 2 + 2, 19), (w // 2 - 2, 19), (w // 2, 16)],
              fill=rgba("red"))
    for x in (w // 2 - 2, w // 2 + 1):
        d.point((x, 5), fill=rgba("red"))
        d.point((x, 7), fill=rgba("orange"))


def rock_monster(d, w, h, k, n, name):
    """A grey boulder with cracks that glow, stubby legs and a stony frown."""
    squash = k % 2
    d.polygon([(3, h - 3), (1, 12 + squash), (5, 5 + squash), (12, 2 + squash), (19, 4 + squash),
               (w - 2, 11 + squash), (w - 3, h - 3)], fill=rgba("grey"), outline=rgba("ink"))
    d.polygon([(5, 8 + squash), (12, 4 + squash), (17, 6 + squash), (10, 9 + squash)], fill=rgba("white", 120))
    d.line([7, 12 + squash, 11, 16 + squash, 9, 20], fill=rgba("orange"))
    d.line([16, 10 + squash, 18, 15 + squash], fill=rgba("orange"))
    _eye(d, 8, 11 + squash, glow="yellow")
    _eye(d, 15, 11 + squash, glow="yellow")
    d.line([6, 8 + squash, 10, 9 + squash], fill=rgba("ink"))
    d.line([17, 8 + squash, 13, 9 + squash], fill=rgba("ink"))
    for x in (5, w - 8):
        d.rectangle([x, h - 3, x + 3, h - 1], fill=rgba("slate"), outline=rgba("ink"))


def lava_serpent(d, w, h, k, n, name):
    """A serpent of molten rock rising in coils; frames 1-4 open its jaws wider."""
    # the coils, dark crust over glowing cracks
    pts = [(w // 2 + int(10 * math.sin(y / 9.0)), y) for y in range(h - 1, 14, -2)]
    d.line(pts, fill=rgba("ink"), width=13)
    d.line(pts, fill=rgba("red"), width=11)
    d.line(pts, fill=rgba("orange"), width=3)
    for i in range(0, len(pts), 4):
        x, y = pts[i]
        d.line([x - 4, y, x + 4, y - 1], fill=rgba("umber"), width=2)
    # the head, its jaw hanging lower frame by frame
    hx, hy = pts[-1]
    gape = 2 * k
    d.polygon([(hx - 8, hy), (hx + 14, hy - 6), (hx + 20, hy - 1), (hx + 4, hy + 2)],
              fill=rgba("red"), outline=rgba("ink"))
    d.polygon([(hx - 6, hy + 3), (hx + 4, hy + 3), (hx + 19, hy + 3 + gape), (hx + 6, hy + 8 + gape)],
              fill=rgba("red"), outline=rgba("ink"))
    if k:
        d.polygon([(hx + 4, hy + 2), (hx + 19, hy), (hx + 19, hy + 3 + gape)], fill=rgba("yellow"))
    _eye(d, hx + 6, hy - 3, glow="yellow")


def lava_crab(d, w, h, k, n, name):
    """A crab with a basalt shell veined with lava, pincers raised in turn."""
    for i in range(3):
        x = 6 + i * 5
        d.line([x, h - 8, x - 3, h - 1], fill=rgba("ink"))
        d.line([w - 1 - x, h - 8, w + 2 - x, h - 1], fill=rgba("ink"))
    d.ellipse([2, 8, w - 3, h - 4], fill=rgba("umber"), outline=rgba("ink"))
    d.line([6, 13, 10, 15, 14, 13, 18, 15], fill=rgba("orange"))
    d.line([8, 18, 12, 17, 16, 18], fill=rgba("red"))
    up = (2, 0) if k % 2 == 0 else (0, 2)
    d.ellipse([0, 1 + up[0], 7, 8 + up[0]], fill=rgba("red"), outline=rgba("ink"))
    d.ellipse([w - 8, 1 + up[1], w - 1, 8 + up[1]], fill=rgba("red"), outline=rgba("ink"))
    _eye(d, 9, 7)
    _eye(d, w - 10, 7)


STYLES = {
    "p3_pixie": pixie, "p3_elf": bulbous_elf, "p3_bat": bat, "p3_mousetrap": mousetrap, "p3_spider": spider,
    "p3_rock_monster": rock_monster, "p3_lava_serpent": lava_serpent, "p3_lava_crab": lava_crab,
}
