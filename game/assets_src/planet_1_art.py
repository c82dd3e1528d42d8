"""Planet 1's own pictures: its species (the mushrooms, the Miner Toad, the
Conrolias, the Big One's shed skin, the goat, the grass), its lava and its
security laser. Same palette and outline as make_art.py; frames bob or sway.
"""
import hashlib
import math
import random


def rgba(name, alpha=255):
    # make_art's palette, looked up when drawing (make_art imports this file).
    import make_art
    return make_art.P[name] + (alpha,)


def seeded(name):
    return random.Random(int(hashlib.sha1(name.encode()).hexdigest()[:12], 16))


def _outline_ellipse(d, xy, fill, outline="ink"):
    d.ellipse(xy, fill=rgba(fill), outline=rgba(outline))


def mushroom(d, w, h, k, n, name):
    """A stalk under a domed cap: red with white spots (strewed), a flat tan pan."""
    bob = k % 2
    pan = "pan" in name
    # stalk with a ring
    d.rectangle([w // 2 - 3, h // 2 - 1, w // 2 + 2, h - 1], fill=rgba("white"), outline=rgba("ink"))
    d.line([w // 2 - 3, h // 2 + 4, w // 2 + 2, h // 2 + 4], fill=rgba("grey"))
    if pan:
        d.ellipse([1, h // 2 - 6 + bob, w - 2, h // 2 + 2 + bob], fill=rgba("tan"), outline=rgba("ink"))
        d.line([4, h // 2 - 2 + bob, w - 5, h // 2 - 2 + bob], fill=rgba("yellow"))
        d.line([6, h // 2 + bob, w - 7, h // 2 + bob], fill=rgba("brown"))
    else:
        d.chord([2, 3 + bob, w - 3, h // 2 + 8 + bob], 180, 360, fill=rgba("red"), outline=rgba("ink"))
        for x, y in ((6, 8), (12, 5), (17, 8), (9, 10)):
            d.rectangle([x, y + bob, x + 1, y + 1 + bob], fill=rgba("white"))


def toad(d, w, h, k, n, name):
    """The Miner Toad: a squat green toad in a yellow helmet with a lamp."""
    hop = 2 if k % 2 else 0
    _outline_ellipse(d, [2, 9 - hop, w - 3, h - 2 - hop], "green")
    d.ellipse([5, 14 - hop, w - 6, h - 4 - hop], fill=rgba("lime"))
    # legs
    d.line([4, h - 3 - hop, 2, h - 1], fill=rgba("ink"), width=2)
    d.line([w - 5, h - 3 - hop, w - 3, h - 1], fill=rgba("ink"), width=2)
    # eyes
    for x in (7, w - 10):
        _outline_ellipse(d, [x, 7 - hop, x + 4, 11 - hop], "white")
        d.point((x + 2, 9 - hop), fill=rgba("ink"))
    # helmet and lamp
    d.chord([5, 1 - hop, w - 6, 11 - hop], 180, 360, fill=rgba("yellow"), outline=rgba("ink"))
    d.rectangle([w // 2 - 2, 1 - hop, w // 2 + 1, 3 - hop], fill=rgba("cyan" if k % 2 == 0 else "white"))


def conrolias(d, w, h, k, n, name):
    """Conrolias altinias: a tuft of long leaves with three nodding yellow bells."""
    sway = [0, 1][k % 2]
    for x, lean in ((6, -3), (10, -1), (14, 1), (18, 3)):
        d.line([x, h - 1, x + lean + sway, h - 12], fill=rgba("green"), width=2)
    for i, (x, y) in enumerate(((5, 6), (12, 3), (19, 7))):
        yy = y + (sway if i % 2 else -sway)
        d.line([x + 1, yy + 4, x + 2, h - 10], fill=rgba("teal"))
        d.chord([x - 2, yy, x + 4, yy + 6], 0, 180, fill=rgba("yellow"), outline=rgba("ink"))
        d.chord([x - 2, yy - 3, x + 4, yy + 3], 180, 360, fill=rgba("orange"), outline=rgba("ink"))


def big_one(d, w, h, k, n, name):
    """The Big One's shed skin: a pale, hollow, wrinkled husk with an empty eye."""
    glint = k % 2
    d.polygon([(4, h - 2), (2, h // 2), (8, 12), (w // 2, 4), (w - 8, 10), (w - 3, h // 2 + 4), (w - 4, h - 2)],
              fill=rgba("grey", 190), outline=rgba("slate"))
    for y in range(18, h - 6, 7):
        d.arc([6, y, w - 7, y + 8], 200, 340, fill=rgba("white", 200))
    d.ellipse([w - 20, 18, w - 10, 28], fill=rgba("dusk", 200), outline=rgba("slate"))
    if glint:
        d.point((w - 16, 21), fill=rgba("white"))
    d.line([10, h - 10, 18, h - 4], fill=rgba("slate"))


def goat(d, w, h, k, n, name):
    """A white goat with curled horns and a beard; its legs step."""
    leg = 2 if k % 2 else -1
    _outline_ellipse(d, [2, 8, w - 7, h - 7], "white")
    d.ellipse([5, 11, 11, 15], fill=rgba("grey"))
    for x in (5, w - 12):
        d.line([x, h - 8, x + leg, h - 1], fill=rgba("ink"), width=2)
    _outline_ellipse(d, [w - 11, 3, w - 2, 12], "white")
    d.arc([w - 12, -1, w - 5, 7], 160, 330, fill=rgba("tan"), width=2)
    d.point((w - 4, 6), fill=rgba("ink"))
    d.line([w - 5, 12, w - 6, 15], fill=rgba("grey"), width=2)
    d.line([2, 10, 0, 7], fill=rgba("white"), width=2)


def grass(d, w, h, k, n, name):
    """A clump of blades in two greens that sways; a seed head on top."""
    sway = 1 if k % 2 else -1
    r = seeded(name)
    for i, x in enumerate(range(1, w - 1, 2)):
        top = 5 + r.randrange(5)
        colour = "green" if i % 2 else "lime"
        d.line([x, h - 1, x + sway * (1 + i % 2), top], fill=rgba(colour))
    d.ellipse([w // 2 - 2 + sway, 1, w // 2 + 1 + sway, 5], fill=rgba("yellow"), outline=rgba("tan"))


def lava(d, w, h, k, n, name):
    """Molten rock: a dark red body, glowing veins that drift, a bright crust that ripples."""
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba("red"))
    for row in range(4, h, 5):
        phase = (row // 5 + k) % 4
        for x in range(phase * 3 - 8, w, 12):
            d.line([x, row, x + 6, row + 2], fill=rgba("orange"), width=2)
    for x in range(w):
        y = 2 + int(1.6 * math.sin((x + k * 4) / 4.0))
        d.line([x, 0, x, y], fill=rgba("yellow"))
    for i in range(3):
        bx = (7 + 11 * i + 5 * k) % (w - 4)
        by = 8 + (9 * i + 3 * k) % (h - 12)
        d.ellipse([bx, by, bx + 2, by + 2], fill=rgba("yellow"))


def laser(d, w, h, k, n, name):
    """The security laser's beam: frames 0-2 flicker, frame 3 burns steady."""
    if k == 3 or w > 4 and "long" in name:
        d.rectangle([0, 0, w - 1, h - 1], fill=rgba("red"))
        d.line([w // 2, 0, w // 2, h - 1], fill=rgba("white"))
        for y in range(2, h, 8):
            d.point((w // 2 - 1, y), fill=rgba("pink"))
        return
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba("red", 120 + 45 * k))
    for y in range(k, h, 6):
        d.line([w // 2, y, w // 2, y + 2], fill=rgba("pink"))


def laser_maker(d, w, h, k, n, name):
    """The maker: a bolted steel box with a red lens on its face."""
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba("slate"), outline=rgba("ink"))
    d.line([1, 1, w - 2, 1], fill=rgba("grey"))
    for x, y in ((2, 2), (w - 3, 2), (2, h - 3), (w - 3, h - 3)):
        d.point((x, y), fill=rgba("dusk"))
    d.ellipse([3, 4, w - 4, h - 5], fill=rgba("red"), outline=rgba("ink"))
    d.point((w // 2 - 1, 6), fill=rgba("pink"))


STYLES = {
    "p1_mushroom": mushroom, "p1_toad": toad, "p1_conrolias": conrolias, "p1_big_one": big_one,
    "p1_goat": goat, "p1_grass": grass, "p1_lava": lava, "p1_laser": laser, "p1_laser_maker": laser_maker,
}
