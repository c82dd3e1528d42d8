"""Planet 1's music loop: a light, sunny meadow tune in D major at 100 beats a
minute, sixteen bars. A written melody on a plucked voice (two phrases, the
second answering the first), a soft pad, a bass that walks between the chord
roots, a glockenspiel echo of the melody's long notes and brushed drums.
"""
import math


def _sounds():
    import make_sounds
    return make_sounds


def pluck(ms, seconds, freq, vol):
    """A plucked string: a bright attack that mellows (two detuned partials)."""
    n = int(seconds * ms.RATE)
    out = []
    for i in range(n):
        t = i / ms.RATE
        decay = math.exp(-t * 5.0)
        v = math.sin(ms.TAU * freq * t) + 0.35 * math.sin(ms.TAU * 2.003 * freq * t) * math.exp(-t * 9.0)
        out.append(vol * v * decay * min(1.0, t / 0.004))
    return out


def bell(ms, seconds, freq, vol):
    n = int(seconds * ms.RATE)
    return [vol * math.sin(ms.TAU * freq * i / ms.RATE) * math.sin(ms.TAU * 3.5 * freq * i / ms.RATE * 0.25 + 1)
            * math.exp(-i / ms.RATE * 3.0) for i in range(n)]


# The melody: (beat within the phrase, length in beats, MIDI note); each
# phrase four bars. D major: D4 = 62.
PHRASE_A = [(0, 1, 66), (1, 0.5, 69), (1.5, 0.5, 71), (2, 1.5, 74), (3.5, 0.5, 71),
            (4, 1, 69), (5, 1, 66), (6, 2, 64),
            (8, 1, 66), (9, 0.5, 69), (9.5, 0.5, 71), (10, 1, 74), (11, 1, 76),
            (12, 1.5, 74), (13.5, 0.5, 71), (14, 2, 69)]
PHRASE_B = [(0, 1, 71), (1, 1, 74), (2, 1, 76), (3, 1, 78),
            (4, 1.5, 76), (5.5, 0.5, 74), (6, 2, 71),
            (8, 1, 69), (9, 1, 71), (10, 0.5, 74), (10.5, 0.5, 71), (11, 1, 69),
            (12, 1, 66), (13, 1, 64), (14, 2, 62)]
# Chords by bar (root MIDI note, major or minor third): I vi IV V, I vi ii V, IV V iii vi, ii V I I.
CHORDS = [(62, 4), (59, 3), (55, 4), (57, 4), (62, 4), (59, 3), (64, 3), (57, 4),
          (55, 4), (57, 4), (54, 3), (59, 3), (64, 3), (57, 4), (62, 4), (62, 4)]


def track():
    ms = _sounds()
    tempo = 100
    beat = 60.0 / tempo
    bars = len(CHORDS)
    total = int(bars * 4 * beat * ms.RATE)
    out = [0.0] * total

    def add(at_beats, part):
        start = int(at_beats * beat * ms.RATE)
        # what rings past the loop's end is heard again at its start
        for i, v in enumerate(part):
            out[(start + i) % total] += v

    def f(midi):
        return 440.0 * 2 ** ((midi - 69) / 12)

    for b, (root, third) in enumerate(CHORDS):
        at = b * 4
        # pad: root, third and fifth an octave up, soft triangle, dying away
        # under the next bar's chord
        for iv in (0, third, 7):
            add(at, ms.tone(4 * beat + 0.5, f(root + 12 + iv), shape="tri", vol=0.035, attack=0.4, release=0.6))
        # bass: root on 1, fifth on 2.5, root on 3, a step toward the next root on 4
        nxt = CHORDS[(b + 1) % bars][0]
        walk = root - 12 + (2 if nxt > root else -1)
        for q, note, length in ((0, root - 12, 1.4), (1.5, root - 5, 0.5), (2, root - 12, 1.0), (3, walk, 0.9)):
            add(at + q, ms.tone(length * beat * 0.9, f(note), shape="tri", vol=0.11, release=0.08))
        # brushed drums: soft kick on 1 and 3, a brush on every off-beat, a tap on 4
        for q in range(4):
            if q % 2 == 0:
                add(at + q, ms.tone(0.12, 110, 50, vol=0.12, release=0.08))
            add(at + q + 0.5, ms.noise(0.06, 0.035, 500 + b * 4 + q, smooth=0.3, release=0.05))
        add(at + 3, ms.noise(0.05, 0.05, 900 + b, smooth=0.1, release=0.04))
    # the melody: phrase A, A again an octave-dipped answer, then B twice
    for p, phrase in enumerate((PHRASE_A, PHRASE_B, PHRASE_A, PHRASE_B)):
        for start, length, note in phrase:
            at = p * 16 + start
            add(at, pluck(ms, length * beat * 0.95 + 0.15, f(note), 0.16))
            if length >= 1.5:
                add(at + 0.5, bell(ms, 0.6, f(note + 12), 0.03))
    return out
