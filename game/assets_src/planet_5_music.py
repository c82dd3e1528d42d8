"""Rii-Gosa's music: a slow night waltz in G Lydian. Soft bell chords on
each bar, a plucked bass, a breathy flute-like lead that wanders and comes
home, and crickets in place of drums. Seeded, so every run gives the same
samples; make_sounds.py encodes it like the other loops.
"""
import math
import random

LYDIAN = [0, 2, 4, 6, 7, 9, 11]
KEY = 55          # G3
TEMPO = 80        # beats a minute, three to the bar
ROOTS = [0, 4, 1, 4, 0, 5, 3, 4]   # I V II V I VI IV V
BARS = 16


def _degree(d):
    return KEY + 12 * (d // 7) + LYDIAN[d % 7]


def music(tone, noise, note_freq, rate):
    beat = 60.0 / TEMPO
    bar_len = int(3 * beat * rate)
    total = bar_len * BARS
    out = [0.0] * total
    r = random.Random(55)

    def add(start, part, gain=1.0):
        # what rings past the loop's end is heard again at its start
        for i, v in enumerate(part):
            out[(start + i) % total] += v * gain

    def bell(seconds, f, vol):
        # a sine with a quiet octave and twelfth that die away faster
        return [a + b + c for a, b, c in zip(tone(seconds, f, vol=vol, attack=0.004, release=seconds * 0.9),
                                             tone(seconds, 2 * f, vol=vol * 0.35, attack=0.004,
                                                  release=seconds * 0.5),
                                             tone(seconds, 3 * f, vol=vol * 0.12, attack=0.004,
                                                  release=seconds * 0.3))]

    for b in range(BARS):
        root = ROOTS[b % len(ROOTS)]
        start = b * bar_len
        last = b == BARS - 1
        # pad: the chord, soft and slow to swell, dying away under the next
        for k in (0, 2, 4):
            add(start, tone(3 * beat + 0.6, note_freq(_degree(root + k)), shape="sine", vol=0.05, attack=0.6,
                            release=0.8))
        # bass: a plucked root on one, the fifth on three
        add(start, tone(beat * 1.6, note_freq(_degree(root) - 12), shape="tri", vol=0.16, release=1.2))
        add(start + int(2 * beat * rate),
            tone(beat * 0.9, note_freq(_degree(root + 4) - 12), shape="tri", vol=0.1, release=0.6))
        # bells: the chord broken upward over the bar, high and sparse
        for e, d in enumerate((0, 2, 4, 7, 4, 2)):
            if r.random() < 0.85:
                add(start + int(e * beat / 2 * rate), bell(beat * 1.4, note_freq(_degree(root + d + 7)), 0.035))
        # lead: a breathy line that leans on the raised fourth, home at the end
        pos = root + 7
        t = 0.0
        while t < 3 * beat - 1e-6:
            length = min(r.choice([1.0, 1.0, 1.5, 0.5, 2.0]) * beat, 3 * beat - t)
            pos += r.choice([-2, -1, -1, 1, 1, 2, 3])
            pos = max(root + 4, min(root + 11, pos))
            if last and t + length >= 3 * beat - 1e-6:
                pos = 7
            if r.random() < 0.75 or last:
                f = note_freq(_degree(pos))
                body = tone(length * 0.95, f, shape="tri", vol=0.075, attack=0.06, release=0.25, vibrato=0.006)
                air = noise(length * 0.95, 0.012, seed=b * 31 + int(t * 10), smooth=0.6, attack=0.06, release=0.2)
                add(start + int(t * rate), [x + y for x, y in zip(body, air)])
            t += length
        # crickets: little bursts of a high chirp, two or three a bar
        for c in range(r.choice([2, 3])):
            at = start + int(r.uniform(0, 2.5) * beat * rate)
            f = r.choice([4200, 4600, 5000])
            for k in range(3):
                add(at + int(k * 0.045 * rate), tone(0.03, f, f * 0.97, vol=0.018, attack=0.002, release=0.015))
    peak = max(abs(v) for v in out) or 1.0
    return [math.tanh(v * 1.1 / peak) * 0.8 for v in out]
