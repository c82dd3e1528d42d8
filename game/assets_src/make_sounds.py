#!/usr/bin/env python3
"""Makes the game's sounds from game/data/sounds.txt.

    make_sounds.py DATA_DIR OUT_DIR [NAME ...]

Effects are synthesised here into 16-bit WAV files; the music loops are
synthesised the same way and encoded as Ogg Vorbis with oggenc; the voiced
lines are spoken by espeak-ng and encoded with oggenc. Everything is seeded and
the encoder's stream serial is fixed, so two runs give the same bytes. A sound
whose recipe (and this script) did not change since the last run is kept.
Given names, only those sounds are made.

The mix is set here, in the clips (the game's scripts only scale whole
groups by the player's volumes): every music loop plays at MUSIC_LEVEL, every
voiced line speaks at VOICE_LEVEL, well above it, and the effects keep their
place against the music through EFFECT_GAIN; the explosion, the loudest
event of the game, stands about 5 dB above the music and the other effects.
No clip reaches full scale; where several loud sounds meet (four C4 charges
bursting together over the music and a voiced line) the engine's output
limiter keeps their sum under it. Loops (the music, the fan, fire, mine cart
and jetpack) run their end into their start with no fade: a sound that
outlasts the loop's end is carried round to its start.
"""
import array
import collections
import hashlib
import math
import os
import random
import subprocess
import sys
import wave

RATE = 22050
TAU = 2 * math.pi
WINDOW = RATE // 50  # 20 ms, the window levels are measured in


def decibels(db):
    return 10 ** (db / 20)


# Levels: RMS over the 20-ms windows within GATE_DB of the clip's loudest one
# (a line's pauses are left out), as level() measures.
GATE_DB = 30
MUSIC_LEVEL = decibels(-21.0)
VOICE_LEVEL = decibels(-16.5)
VOICE_CEILING = decibels(-1.5)  # the limiter's ceiling; the encoder adds a little
EFFECT_GAIN = decibels(-5.0)    # the effects' place against the music
FADE_IN = int(0.006 * RATE)     # a voiced line's fade-in, from silence
LEAD_IN = 512                   # silence before a line, so the encoder's first block is silent
VOICES = {  # espeak-ng voice, pitch, words per minute
    "hero": ("en-us+f3", 62, 160),
    "boss": ("en+m3", 32, 150),
    "shop": ("en-us+m7", 70, 175),
}


def write_wav(path, samples):
    peak = max((abs(v) for v in samples), default=0.0)
    if peak >= 0.95:
        sys.exit(f"make_sounds: {path} peaks at {peak:.3f}: leave headroom")
    pcm = array.array("h", (int(s * 32767) for s in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def level(samples):
    """RMS over the 20-ms windows no more than GATE_DB below the loudest."""
    sums = [sum(v * v for v in samples[i:i + WINDOW]) for i in range(0, len(samples) - WINDOW + 1, WINDOW)]
    if not sums or max(sums) == 0:
        return 0.0
    floor = max(sums) * 10 ** (-GATE_DB / 10)
    kept = [x for x in sums if x >= floor]
    return math.sqrt(sum(kept) / (len(kept) * WINDOW))


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1 or w.getframerate() != RATE:
            sys.exit(f"make_sounds: {path}: expected 16-bit mono at {RATE} Hz")
        pcm = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        pcm.byteswap()
    return [v / 32767 for v in pcm]


def envelope(i, n, attack=0.01, release=0.3):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r


def tone(seconds, f0, f1=None, shape="sine", vol=0.5, attack=0.005, release=0.1, vibrato=0.0):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    f1 = f0 if f1 is None else f1
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        f *= 1 + vibrato * math.sin(TAU * 6 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * p - 1
        else:
            v = 4 * abs(p - 0.5) - 1
        out.append(v * vol * envelope(i, n, attack, release))
    return out


def noise(seconds, vol=0.5, seed=1, smooth=0.0, attack=0.005, release=0.2):
    r = random.Random(seed)
    n, last, out = int(seconds * RATE), 0.0, []
    for i in range(n):
        last = smooth * last + (1 - smooth) * (r.random() * 2 - 1)
        out.append(last * vol * envelope(i, n, attack, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def seq(*parts):
    out = []
    for p in parts:
        out += p
    return out


def loop_noise(seconds, vol, seed, smooth, overlap=0.1):
    """Noise that loops: made a little longer than the loop, its overrun
    laid over the start with an equal-power cross-fade, so the loop's last
    sample runs into its first as any two neighbours do."""
    n, m = int(seconds * RATE), int(overlap * RATE)
    x = noise((n + m) / RATE, vol, seed, smooth=smooth, attack=0, release=0)
    out = x[:n]
    for i in range(m):
        a = i / m * math.pi / 2
        out[i] = x[i] * math.sin(a) + x[n + i] * math.cos(a)
    return out


def hum(seconds, f, shape, vol):
    """A steady tone with a whole number of cycles in the loop."""
    cycles = max(1, round(f * seconds))
    return tone(seconds, cycles / seconds, shape=shape, vol=vol, attack=0, release=0)


EFFECTS = {
    "bubble": lambda: tone(0.12, 300, 900, vol=0.4),
    "fan": lambda: mix(loop_noise(1.0, 0.25, 2, 0.85), hum(1.0, 55, "tri", 0.2)),
    "fire": lambda: loop_noise(1.2, 0.35, 3, 0.6),
    "clank": lambda: mix(tone(0.25, 520, 480, "square", 0.25), tone(0.25, 780, 700, vol=0.2), noise(0.05, 0.3, 4)),
    "crunch": lambda: noise(0.25, 0.5, 5, smooth=0.3),
    "door": lambda: mix(tone(0.6, 90, 60, "saw", 0.3, release=0.2), noise(0.6, 0.15, 6, smooth=0.9)),
    "node": lambda: seq(tone(0.08, 880, vol=0.3), tone(0.12, 1320, vol=0.3)),
    "mine_cart": lambda: mix(loop_noise(1.5, 0.2, 7, 0.7),
                             *[[0.0] * int(k * 0.25 * RATE) + tone(0.05, 200, 180, "square", 0.2) for k in range(6)]),
    "explosion": lambda: mix(noise(1.0, 0.8, 8, smooth=0.5, release=0.8), tone(0.8, 80, 30, vol=0.5, release=0.6)),
    "land": lambda: mix(noise(0.1, 0.4, 9, smooth=0.8), tone(0.1, 110, 60, vol=0.4)),
    "chicken": lambda: seq(tone(0.1, 700, 900, "saw", 0.25, vibrato=0.05), tone(0.08, 600, 500, "saw", 0.25),
                           tone(0.18, 800, 1100, "saw", 0.25, vibrato=0.08)),
    "laser": lambda: tone(0.25, 1600, 300, "square", 0.25),
    "splash": lambda: mix(noise(0.4, 0.5, 10, smooth=0.4, release=0.3), tone(0.15, 400, 150, vol=0.2)),
    "roar": lambda: mix(tone(0.9, 90, 70, "saw", 0.35, vibrato=0.03), noise(0.9, 0.25, 11, smooth=0.8)),
    "zap": lambda: mix(tone(0.3, 1200, 200, "saw", 0.2), noise(0.3, 0.25, 12)),
    "jetpack": lambda: loop_noise(1.0, 0.35, 13, 0.75),
    "cash": lambda: seq(tone(0.06, 1046, shape="square", vol=0.2), tone(0.2, 1568, shape="square", vol=0.2)),
    "frog": lambda: tone(0.2, 180, 120, "square", 0.3, vibrato=0.2),
    "acorn": lambda: seq(tone(0.07, 988, shape="tri", vol=0.4), tone(0.15, 1319, shape="tri", vol=0.4)),
    "phone": lambda: seq(*[mix(tone(0.4, 440, vol=0.2), tone(0.4, 480, vol=0.2)) + [0.0] * int(0.2 * RATE)
                           for _ in range(2)]),
}

from planet_1_music import track as planet_1_track  # noqa: E402
from planet_3_music import track as planet_3_track  # noqa: E402

# Music: key (MIDI note of the tonic), scale, tempo, chord roots by bar, bars,
# lead seed; or a function of a planet's own music file that makes the loop.
MAJOR, MINOR, DORIAN = [0, 2, 4, 5, 7, 9, 11], [0, 2, 3, 5, 7, 8, 10], [0, 2, 3, 5, 7, 9, 10]
TRACKS = {
    "intro": (57, MINOR, 84, [0, 5, 3, 4], 8, 1),
    "planet_1": planet_1_track,
    "planet_2": (62, DORIAN, 88, [0, 6, 3, 4, 0, 5, 3, 4], 16, 23),  # Samiar: slow, rainy, eight chords
    "planet_3": planet_3_track,
    "planet_4": (64, MINOR, 66, [0, 5, 3, 4], 8, 5),  # planet_4_music.snowfall
    "planet_5": (55, MAJOR, 80, [0, 4, 1, 4], 8, 6),  # stand-in; planet_5_music.py makes the loop
    "finale": (60, MAJOR, 92, [0, 4, 5, 3], 8, 7),
}


def note_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# Planets whose music has its own generator (game/assets_src/planet_K_music.py).
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planet_5_music import music as planet_5_music  # noqa: E402
MUSIC = {"planet_5": lambda: planet_5_music(tone, noise, note_freq, RATE)}


def degree(key, scale, d):
    return key + 12 * (d // 7) + scale[d % 7]


def loop_at_level(samples):
    """A music loop brought to MUSIC_LEVEL."""
    g = MUSIC_LEVEL / (level(samples) or 1.0)
    return [v * g for v in samples]


def music(track):
    """A music loop, written so that its end leads into its start, at the
    music's level."""
    if track in MUSIC:
        return loop_at_level(MUSIC[track]())
    if track == "planet_4":
        from planet_4_music import snowfall
        return loop_at_level(snowfall(TRACKS[track], tone, noise, note_freq, degree, RATE))
    if callable(TRACKS[track]):
        return loop_at_level(TRACKS[track]())
    return loop_at_level(written_loop(track))


def written_loop(track):
    key, scale, tempo, roots, bars, seed = TRACKS[track]
    beat = 60.0 / tempo
    bar_len = int(4 * beat * RATE)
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
        # pad: the chord held through the bar, dying away under the next one's
        for k in (0, 2, 4):
            add(start, tone(4 * beat + 0.4, note_freq(degree(key, scale, root + k)), shape="tri", vol=0.06,
                            attack=0.3, release=0.5))
        # bass on every beat
        for q in range(4):
            add(start + int(q * beat * RATE),
                tone(beat * 0.9, note_freq(degree(key - 24, scale, root + (4 if q == 2 else 0))), shape="square",
                     vol=0.07, release=0.1))
        # arpeggio in eighths
        for e in range(8):
            d = root + [0, 2, 4, 7, 4, 2, 0, 4][e]
            add(start + int(e * beat / 2 * RATE),
                tone(beat / 2 * 0.8, note_freq(degree(key + 12, scale, d)), shape="square", vol=0.025, release=0.05))
        # lead: a walk over the scale that lands on chord tones
        pos = root + 7
        t = 0.0
        while t < 4 * beat - 1e-6:
            length = r.choice([0.5, 0.5, 1.0, 1.0, 1.5]) * beat
            length = min(length, 4 * beat - t)
            pos += r.choice([-2, -1, 1, 1, 2])
            pos = max(root + 3, min(root + 11, pos))
            if r.random() < 0.8:
                add(start + int(t * RATE), tone(length * 0.9, note_freq(degree(key, scale, pos)), shape="tri",
                                                vol=0.09, attack=0.01, release=0.15, vibrato=0.004))
            t += length
        # drums: kick on 1 and 3, hat on off-beats
        for q in range(4):
            s = start + int(q * beat * RATE)
            if q % 2 == 0:
                add(s, tone(0.15, 120, 45, vol=0.18, release=0.1))
            add(s + int(beat / 2 * RATE), noise(0.04, 0.05, seed * 100 + b * 4 + q, release=0.03))
    return out


def limit(samples, ceiling, reach=int(0.004 * RATE), release=0.06):
    """A look-ahead peak limiter: the gain sinks smoothly over `reach`
    samples before each peak to just what holds it at the ceiling, and rises
    back with a `release`-second time constant. No sample passes the ceiling:
    the gain at a peak is an average of minima that each include the peak."""
    n = len(samples)
    want = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in samples]
    low, window = [1.0] * n, collections.deque()
    for j in range(n + reach):
        if j < n:
            while window and want[window[-1]] >= want[j]:
                window.pop()
            window.append(j)
        while window[0] < j - 2 * reach:
            window.popleft()
        if j >= reach:
            low[j - reach] = want[window[0]]
    gain, total, span = [1.0] * n, float(reach), 2 * reach + 1
    total += sum(low[:reach + 1])
    for i in range(n):
        gain[i] = total / span
        total += (low[i + reach + 1] if i + reach + 1 < n else 1.0) - (low[i - reach] if i >= reach else 1.0)
    alpha, g = 1 - math.exp(-1 / (release * RATE)), 1.0
    out = []
    for v, s in zip(samples, gain):
        g = min(s, g + (1 - g) * alpha)
        out.append(v * g)
    return out


def voice_clip(samples):
    """A spoken line at VOICE_LEVEL with its peaks held under VOICE_CEILING,
    silent up to where it starts, faded in over FADE_IN from there and out
    over as long at its end."""
    g = VOICE_LEVEL / (level(samples) or 1.0)
    for _ in range(3):
        out = limit([v * g for v in samples], VOICE_CEILING)
        g *= VOICE_LEVEL / (level(out) or 1.0)
    out = limit([v * g for v in samples], VOICE_CEILING)
    start = next((i for i, v in enumerate(out) if abs(v) >= 0.002), len(out))
    for i in range(start):
        out[i] = 0.0
    for i in range(min(FADE_IN, len(out) - start)):
        out[start + i] *= 0.5 - 0.5 * math.cos(math.pi * i / FADE_IN)
    for i in range(min(FADE_IN, len(out))):
        out[len(out) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / FADE_IN)
    return out


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def encode_ogg(wav, ogg, serial):
    run(["oggenc", "-Q", "-q", "3", "--serial", str(serial), "-o", ogg, wav])


def speak(text, speaker, frames, wav):
    """Speaks the line at a pace that fits it into its subtitle's time (the
    shortest time in steps at 60 a second, and the second more the subtitle
    waits for a clip), never slower than the speaker's own pace nor faster
    than stays clear."""
    voice, pitch, speed = VOICES[speaker]
    seconds = (frames + 60) / 60.0
    words = len(text.split())
    pace = max(speed, min(270, round(words * 60 / seconds)))
    run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(pace), "-w", wav, text])


def main(data, out, *only):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from build_data import read_sounds
    folder = os.path.join(out, "sounds")
    os.makedirs(folder, exist_ok=True)
    own = hashlib.sha1()
    here = os.path.dirname(os.path.abspath(__file__))
    for name in [os.path.basename(__file__)] + sorted(f for f in os.listdir(here) if f.endswith("_music.py")):
        with open(os.path.join(here, name), "rb") as f:
            own.update(f.read())
    own = own.hexdigest()
    for index, s in enumerate(read_sounds(os.path.join(data, "sounds.txt"))):
        if only and s["name"] not in only:
            continue
        ext = "wav" if s["kind"] == "effect" else "ogg"
        target = os.path.join(folder, f"{s['name']}.{ext}")
        key = hashlib.sha1(repr((own, sorted(s.items()))).encode()).hexdigest()
        stamp = target + ".key"
        if os.path.exists(target) and os.path.exists(stamp) and open(stamp).read() == key:
            continue
        if s["kind"] == "effect":
            if s["recipe"] not in EFFECTS:
                sys.exit(f"make_sounds: {s['name']}: no effect recipe {s['recipe']}")
            write_wav(target, [v * EFFECT_GAIN for v in EFFECTS[s["recipe"]]()])
        else:
            tmp = os.path.join(folder, f"{s['name']}.tmp.wav")
            if s["kind"] == "music":
                if s["recipe"] not in TRACKS and s["recipe"] not in MUSIC:
                    sys.exit(f"make_sounds: {s['name']}: no music track {s['recipe']}")
                write_wav(tmp, music(s["recipe"]))
            else:
                speak(s["text"], s["speaker"], s["frames"], tmp)
                write_wav(tmp, [0.0] * LEAD_IN + voice_clip(read_wav(tmp)))
            encode_ogg(tmp, target, 1000 + index)
            os.remove(tmp)
        with open(stamp, "w") as f:
            f.write(key)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
