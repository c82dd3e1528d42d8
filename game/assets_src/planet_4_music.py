"""Planet 4's music, "snowfall": a slow music box over a soft pad, a bell
lead that rings and fades, and sleigh-bell shimmer in place of drums. Called
by make_sounds.py's music() with its own tone/noise helpers; deterministic."""
import math
import random


def bell(seconds, f, rate, vol):
    """A struck bell: the note and two soft partials, each dying away."""
    n = int(seconds * rate)
    out = []
    for i in range(n):
        t = i / rate
        a = min(1.0, t / 0.004)
        v = (math.sin(2 * math.pi * f * t) * math.exp(-3.0 * t) +
             0.35 * math.sin(2 * math.pi * 2.0 * f * t) * math.exp(-5.0 * t) +
             0.15 * math.sin(2 * math.pi * 3.01 * f * t) * math.exp(-8.0 * t))
        out.append(vol * a * v)
    return out


def snowfall(track, tone, noise, note_freq, degree, rate):
    key, scale, tempo, roots, bars, seed = track
    beat = 60.0 / tempo
    bar_len = int(4 * beat * rate)
    total = bar_len * bars
    out = [0.0] * total
    r = random.Random(seed)

    def add(start, part):
        # what rings past the loop's end is heard again at its start
        for i, v in enumerate(part):
            out[(start + i) % total] += v

    for b in range(bars):
        root = roots[b % len(roots)]
        start = b * bar_len
        # the pad: the chord, soft sines swelling through the bar and dying
        # away under the next
        for k in (0, 2, 4, 7):
            add(start, tone(4 * beat + 0.8, note_freq(degree(key - 12, scale, root + k)), vol=0.05, attack=0.8,
                            release=1.0))
        # a low bell on the bar's first beat
        add(start, bell(4 * beat, note_freq(degree(key - 12, scale, root)), rate, 0.10))
        # the music box: a falling and rising figure in eighths, notes left out at random
        figure = [7, 4, 2, 4, 9, 7, 4, 2] if b % 2 == 0 else [4, 7, 9, 11, 9, 7, 4, 2]
        for e, d in enumerate(figure):
            if e and r.random() < 0.2:
                continue
            add(start + int(e * beat / 2 * rate), bell(beat * 1.5, note_freq(degree(key + 12, scale, root + d)),
                                                          rate, 0.05))
        # the lead: long bell notes walking over the scale
        pos = root + 7
        t = 0.0
        while t < 4 * beat - 1e-6:
            length = min(r.choice([1.0, 1.0, 2.0, 1.5]) * beat, 4 * beat - t)
            pos = max(root + 2, min(root + 11, pos + r.choice([-2, -1, 1, 2])))
            add(start + int(t * rate), bell(length + beat, note_freq(degree(key, scale, pos)), rate, 0.11))
            t += length
        # sleigh-bell shimmer on the off-beats
        for q in range(4):
            s = start + int((q + 0.5) * beat * rate)
            add(s, noise(0.08, 0.025, seed * 100 + b * 4 + q, release=0.07))
    return out
