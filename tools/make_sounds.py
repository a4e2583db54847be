#!/usr/bin/env python3
"""Writes the game's placeholder sounds: 26 effect clips and 8 short music loops.

    python3 tools/make_sounds.py [ASSET_DIR]     (default: assets/ beside this folder)

Every clip is synthesised from fixed recipes (tones, sweeps and seeded noise), so the output
is the same bytes on every run. Files are 16-bit mono PCM WAV under
<ASSET_DIR>/sounds/Sound/<Name>.wav and <ASSET_DIR>/sounds/Music/<Loby|Game> <n>.wav.
"""
import math
import os
import struct
import sys

EFFECT_RATE = 22050
MUSIC_RATE = 11025


class Noise:
    """A small linear congruential generator: deterministic noise in [-1, 1]."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def wave(kind, phase):
    if kind == "square":
        return 1.0 if math.sin(phase) >= 0 else -1.0
    if kind == "triangle":
        return 2.0 / math.pi * math.asin(math.sin(phase))
    return math.sin(phase)


def tone(seconds, f0, f1=None, kind="sine", attack=0.005, rate=EFFECT_RATE, noise=0.0, seed=1):
    """One note: a frequency sweep from f0 to f1 with a short attack and a linear decay."""
    f1 = f0 if f1 is None else f1
    n = int(seconds * rate)
    rng = Noise(seed)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        f = f0 + (f1 - f0) * (i / max(1, n - 1))
        phase += 2 * math.pi * f / rate
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= 1.0 - i / n
        s = wave(kind, phase) * (1.0 - noise) + rng.next() * noise
        out.append(s * env)
    return out


def silence(seconds, rate=EFFECT_RATE):
    return [0.0] * int(seconds * rate)


def join(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def mix(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0.0) + (b[i] if i < len(b) else 0.0) for i in range(n)]


def notes(freqs, step, kind="triangle", rate=EFFECT_RATE):
    return join(*(tone(step, f, kind=kind, rate=rate) for f in freqs))


# The 26 effects, by the name of the clip field that holds them.
EFFECTS = {
    "Button": lambda: tone(0.06, 880, 660, "square"),
    "PlayButton": lambda: notes([523, 784], 0.08),
    "LRSound": lambda: tone(0.05, 1200, 900, "triangle"),
    "ChatSound": lambda: notes([988, 1319], 0.05, "sine"),
    "AlertSound": lambda: notes([660, 880, 660], 0.09, "square"),
    "Alert2Sound": lambda: notes([784, 1047], 0.1, "sine"),
    "CountSound": lambda: tone(0.08, 1000, kind="sine"),
    "CharPickSound": lambda: notes([523, 659, 784, 1047], 0.07),
    "DecoPickSound": lambda: notes([587, 740, 880, 1175], 0.07),
    "UpgradeSound": lambda: tone(0.4, 200, 800, "square"),
    "UpgradeFailSound": lambda: notes([392, 330, 262], 0.12, "square"),
    "UpgradeSucessSound": lambda: notes([523, 659, 784, 1047, 1319], 0.07),
    "HumanFootSound": lambda: tone(0.05, 180, 120, noise=0.7, seed=11),
    "ZombieFootSound": lambda: tone(0.07, 110, 70, noise=0.7, seed=12),
    "HumanJumpSound": lambda: tone(0.12, 300, 600, "triangle"),
    "ZombieJumpSound": lambda: tone(0.15, 180, 360, "square"),
    "ZombieAttackStartSound": lambda: tone(0.15, 150, 90, "square", noise=0.3, seed=13),
    "ZombieAttackSound": lambda: tone(0.2, 120, 60, noise=0.6, seed=14),
    "LadderUpSound": lambda: join(tone(0.04, 400, noise=0.5, seed=15), silence(0.04), tone(0.04, 450, noise=0.5, seed=16)),
    "HealSound": lambda: tone(0.3, 500, 900, "sine"),
    "Heal2Sound": lambda: mix(tone(0.35, 500, 1000, "sine"), tone(0.35, 750, 1500, "sine")),
    "HealEndSound": lambda: notes([880, 1175], 0.08, "sine"),
    "ItemuseSound": lambda: tone(0.1, 700, 400, "triangle"),
    "HitSound": lambda: tone(0.12, 220, 80, "square", noise=0.4, seed=17),
    "PickupSound": lambda: notes([1047, 1568], 0.05, "sine"),
    "Zombie_Item_Camera": lambda: join(tone(0.03, 2000, noise=0.8, seed=18), tone(0.12, 900, 700, "sine")),
}

# Semitones above A3 (220 Hz) for the loops' arpeggios.
MAJOR = [0, 4, 7, 12, 7, 4]
MINOR = [0, 3, 7, 12, 7, 3]


def loop(root, pattern, step, bars, kind):
    freqs = [220.0 * 2 ** ((root + s) / 12) for s in pattern] * bars
    melody = notes(freqs, step, kind, MUSIC_RATE)
    bass = join(*(tone(step * len(pattern), 110.0 * 2 ** (root / 12), kind="sine", rate=MUSIC_RATE) for _ in range(bars)))
    return [0.6 * m + 0.4 * b for m, b in zip(melody, bass)]


# Track 0 of the match is the fast last-minute track.
MUSIC = {
    "Loby 1": lambda: loop(3, MAJOR, 0.125, 2, "triangle"),
    "Loby 2": lambda: loop(5, MAJOR, 0.15, 2, "sine"),
    "Loby 3": lambda: loop(8, MAJOR, 0.125, 2, "triangle"),
    "Loby 4": lambda: loop(10, MAJOR, 0.1, 3, "sine"),
    "Game 0": lambda: loop(0, MINOR, 0.07, 4, "square"),
    "Game 1": lambda: loop(2, MINOR, 0.12, 2, "triangle"),
    "Game 2": lambda: loop(7, MINOR, 0.11, 2, "square"),
    "Game 3": lambda: loop(9, MINOR, 0.13, 2, "triangle"),
}


def wav_bytes(samples, rate, peak=0.7):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * peak * 32767))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return header + fmt + b"data" + struct.pack("<I", len(frames)) + frames


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    root = os.path.join(assets, "sounds")
    for name, make in EFFECTS.items():
        write(os.path.join(root, "Sound", name + ".wav"), wav_bytes(make(), EFFECT_RATE))
    for name, make in MUSIC.items():
        write(os.path.join(root, "Music", name + ".wav"), wav_bytes(make(), MUSIC_RATE))
    print(f"wrote {len(EFFECTS)} effects and {len(MUSIC)} music loops under {root}")


if __name__ == "__main__":
    main()
