#!/usr/bin/env python3
"""Makes the game's sounds from game/data/sounds.txt.

    make_sounds.py DATA_DIR OUT_DIR [NAME ...]

Effects are synthesised here into 16-bit WAV files; the music loops are
synthesised the same way and encoded as Ogg Vorbis with oggenc; the voiced
lines are spoken by espeak-ng and encoded with oggenc. Everything is seeded and
the encoder's stream serial is fixed, so two runs give the same bytes. A sound
whose recipe (and this script) did not change since the last run is kept.
Given names, only those sounds are made.
"""
import array
import hashlib
import math
import os
import random
import subprocess
import sys
import wave

RATE = 22050
TAU = 2 * math.pi
VOICES = {  # espeak-ng voice, pitch, words per minute
    "hero": ("en-us+f3", 62, 160),
    "boss": ("en+m3", 32, 150),
    "shop": ("en-us+m7", 70, 175),
}


def write_wav(path, samples):
    pcm = array.array("h", (max(-32767, min(32767, int(s * 32767))) for s in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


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


EFFECTS = {
    "bubble": lambda: tone(0.12, 300, 900, vol=0.4),
    "fan": lambda: mix(noise(1.0, 0.25, 2, smooth=0.85, release=0.05), tone(1.0, 55, shape="tri", vol=0.2, release=0.05)),
    "fire": lambda: noise(1.2, 0.35, 3, smooth=0.6, release=0.2),
    "clank": lambda: mix(tone(0.25, 520, 480, "square", 0.25), tone(0.25, 780, 700, vol=0.2), noise(0.05, 0.3, 4)),
    "crunch": lambda: noise(0.25, 0.5, 5, smooth=0.3),
    "door": lambda: mix(tone(0.6, 90, 60, "saw", 0.3, release=0.2), noise(0.6, 0.15, 6, smooth=0.9)),
    "node": lambda: seq(tone(0.08, 880, vol=0.3), tone(0.12, 1320, vol=0.3)),
    "mine_cart": lambda: mix(noise(1.5, 0.2, 7, smooth=0.7, release=0.05),
                             *[[0.0] * int(k * 0.25 * RATE) + tone(0.05, 200, 180, "square", 0.2) for k in range(6)]),
    "explosion": lambda: mix(noise(1.0, 0.8, 8, smooth=0.5, release=0.8), tone(0.8, 80, 30, vol=0.5, release=0.6)),
    "land": lambda: mix(noise(0.1, 0.4, 9, smooth=0.8), tone(0.1, 110, 60, vol=0.4)),
    "chicken": lambda: seq(tone(0.1, 700, 900, "saw", 0.25, vibrato=0.05), tone(0.08, 600, 500, "saw", 0.25),
                           tone(0.18, 800, 1100, "saw", 0.25, vibrato=0.08)),
    "laser": lambda: tone(0.25, 1600, 300, "square", 0.25),
    "splash": lambda: mix(noise(0.4, 0.5, 10, smooth=0.4, release=0.3), tone(0.15, 400, 150, vol=0.2)),
    "roar": lambda: mix(tone(0.9, 90, 70, "saw", 0.35, vibrato=0.03), noise(0.9, 0.25, 11, smooth=0.8)),
    "zap": lambda: mix(tone(0.3, 1200, 200, "saw", 0.2), noise(0.3, 0.25, 12)),
    "jetpack": lambda: noise(1.0, 0.35, 13, smooth=0.75, attack=0.05, release=0.05),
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


def music(track):
    if track == "planet_4":
        from planet_4_music import snowfall
        return snowfall(TRACKS[track], tone, noise, note_freq, degree, RATE)
    if callable(TRACKS[track]):
        return TRACKS[track]()
    key, scale, tempo, roots, bars, seed = TRACKS[track]
    beat = 60.0 / tempo
    bar_len = int(4 * beat * RATE)
    total = bar_len * bars
    out = [0.0] * total
    r = random.Random(seed)

    def add(start, part):
        for i, v in enumerate(part):
            j = start + i
            if j < total:
                out[j] += v

    for b in range(bars):
        root = roots[b % len(roots)]
        start = b * bar_len
        # pad: the chord held through the bar
        for k in (0, 2, 4):
            add(start, tone(4 * beat, note_freq(degree(key, scale, root + k)), shape="tri", vol=0.06,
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
    # fade the loop's ends into each other a little so the wrap does not click
    edge = int(0.02 * RATE)
    for i in range(edge):
        g = i / edge
        out[i] *= g
        out[total - 1 - i] *= g
    peak = max(abs(v) for v in out) or 1.0
    return [v * 0.8 / peak for v in out]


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
            write_wav(target, EFFECTS[s["recipe"]]())
        else:
            tmp = os.path.join(folder, f"{s['name']}.tmp.wav")
            if s["kind"] == "music":
                if s["recipe"] not in TRACKS and s["recipe"] not in MUSIC:
                    sys.exit(f"make_sounds: {s['name']}: no music track {s['recipe']}")
                write_wav(tmp, MUSIC[s["recipe"]]() if s["recipe"] in MUSIC else music(s["recipe"]))
            else:
                speak(s["text"], s["speaker"], s["frames"], tmp)
            encode_ogg(tmp, target, 1000 + index)
            os.remove(tmp)
        with open(stamp, "w") as f:
            f.write(key)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
