"""Planet 3's music loop: Vulcan's hot caves. E Phrygian-dominant (the
flamenco-tinted minor with a raised third) at 84 beats a minute, sixteen
bars: a low drone on E and B that swells and sinks like a lava pool, a
written melody on a struck mallet voice (wood with a metal ring), slow
taiko drums with a ringing rim, and a rumble of filtered noise under it.
"""
import math


def _sounds():
    import make_sounds
    return make_sounds


def mallet(ms, seconds, freq, vol):
    """A struck bar: the tone, a ringing fourth partial that dies first."""
    n = int(seconds * ms.RATE)
    out = []
    for i in range(n):
        t = i / ms.RATE
        v = math.sin(ms.TAU * freq * t) * math.exp(-t * 3.2) + 0.3 * math.sin(ms.TAU * 3.98 * freq * t) * math.exp(-t * 11)
        out.append(vol * v * min(1.0, t / 0.002))
    return out


def taiko(ms, seconds, vol, seed):
    """A big drum: a falling thump and a puff of skin noise."""
    return ms.mix(ms.tone(seconds, 75, 38, vol=vol, release=seconds * 0.8),
                  ms.noise(0.08, vol * 0.25, seed, smooth=0.6, release=0.07))


# E Phrygian dominant around E4 = 64: E F G# A B C D.
# The melody: (beat within the phrase, length in beats, MIDI note); each phrase four bars.
PHRASE_A = [(0, 1.5, 64), (1.5, 0.5, 65), (2, 1, 68), (3, 1, 69),
            (4, 1, 71), (5, 0.5, 72), (5.5, 0.5, 71), (6, 2, 68),
            (8, 1, 69), (9, 1, 68), (10, 1, 65), (11, 1, 68),
            (12, 3, 64), (15, 1, 59)]
PHRASE_B = [(0, 1, 71), (1, 1, 72), (2, 1.5, 74), (3.5, 0.5, 72),
            (4, 1, 71), (5, 1, 69), (6, 2, 68),
            (8, 0.5, 69), (8.5, 0.5, 71), (9, 1, 72), (10, 1, 71), (11, 1, 69),
            (12, 1, 68), (13, 1, 65), (14, 2, 64)]
# Chords by bar (root MIDI note, third): E F E Dm / E F G F / Am G F E / Am G F E.
CHORDS = [(52, 4), (53, 4), (52, 4), (50, 3), (52, 4), (53, 4), (55, 4), (53, 4),
          (57, 3), (55, 4), (53, 4), (52, 4), (57, 3), (55, 4), (53, 4), (52, 4)]


def track():
    ms = _sounds()
    tempo = 84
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

    # the drone: E2 and B2 through the loop, swelling over every two bars;
    # each a whole number of cycles in the loop, so the wrap keeps its phase
    def cycles(freq):
        return round(freq * total / ms.RATE)

    low, fifth, swells = cycles(f(40)), cycles(f(47)), bars // 2
    for i in range(total):
        p = ms.TAU * i / total
        swell = 0.6 + 0.4 * math.sin(swells * p)
        out[i] += 0.05 * swell * (math.sin(low * p) + 0.6 * math.sin(fifth * p))
    # the rumble: smoothed noise, a little louder on each bar's first beat
    for b in range(bars):
        add(b * 4, ms.noise(4 * beat + 0.8, 0.03, 300 + b, smooth=0.97, attack=0.5, release=1.0))
    for b, (root, third) in enumerate(CHORDS):
        at = b * 4
        # pad: the chord an octave up, soft and slow, dying away under the next
        for iv in (0, third, 7):
            add(at, ms.tone(4 * beat + 0.6, f(root + 12 + iv), shape="tri", vol=0.03, attack=0.6, release=0.8))
        # bass: root held, the fifth answering on beat 3
        add(at, ms.tone(2 * beat * 0.95, f(root - 12), shape="tri", vol=0.12, release=0.2))
        add(at + 2.5, ms.tone(1.5 * beat * 0.9, f(root - 5), shape="tri", vol=0.08, release=0.2))
        # taiko on 1 and the "and" of 2, a rim tap on 4
        add(at, taiko(ms, 0.5, 0.22, 700 + b))
        add(at + 1.5, taiko(ms, 0.35, 0.12, 800 + b))
        add(at + 3, ms.tone(0.06, 900, 700, "square", 0.03, release=0.05))
    # the melody: A, B, A, then B an octave down, the last phrase's ending
    for p, (phrase, shift) in enumerate(((PHRASE_A, 0), (PHRASE_B, 0), (PHRASE_A, 0), (PHRASE_B, -12))):
        for start, length, note in phrase:
            add(p * 16 + start, mallet(ms, length * beat + 0.4, f(note + shift), 0.17))
    return out
