#!/usr/bin/env python3
"""Writes assets/looks/looks.txt: the character skins, decorations and zombie grade badges.

Every skin is its own mix of skin tone, clothes, shoes, hair and proportions, drawn from its
number alone; zombies get grey-green skin, drab stained clothes and a stoop with the arms
reaching forward. Decorations are hats, caps, glasses, crowns and horns on the head, bags and
wings on the back, pouches on the hip and bats or shields in the hands.

Deterministic (the same bytes on every run); Python 3 standard library only.
Usage: python3 tools/make_looks.py [ASSET_DIR]
The format is described in docs/content.md, section "Character looks".
"""
import os
import sys

HUMAN_SKINS = 450   # survivor skins 0 (the empty slot) to 449
ZOMBIE_SKINS = 157  # zombie skins 0 to 156
DECOS = 493         # decorations 0 (the head piece) to 492
GRADES = 9          # zombie grade badges 0 to 8

# By attach point (Head, Spine, Hip, LHand, RHand): the shapes worn there and where each sits
# on the point, and whether it may be turned about the vertical (glasses and bags may not).
DECO_SHAPES = [
    [("hat", (0, 0.17, 0), True), ("cap", (0, 0.13, 0), False), ("glasses", (0, 0.02, 0.2), False),
     ("crown", (0, 0.19, 0), True), ("horns", (0, 0.14, 0), False)],
    [("bag", (0, 0, -0.2), False), ("wings", (0, 0.05, -0.17), False)],
    [("pouch", (0.2, 0, 0.05), False)],
    [("bat", (0, -0.02, 0.03), False), ("shield", (-0.05, 0, 0.03), False)],
    [("bat", (0, -0.02, 0.03), False), ("shield", (0.05, 0, 0.03), False)],
]
# Survivor skin tones, zombie skin tones (grey, green, bruised), hair colours.
HUMAN_TONES = [(0.98, 0.84, 0.7), (0.93, 0.75, 0.6), (0.8, 0.6, 0.44), (0.62, 0.44, 0.3), (0.45, 0.31, 0.22),
               (0.99, 0.88, 0.78)]
ZOMBIE_TONES = [(0.55, 0.68, 0.48), (0.62, 0.66, 0.58), (0.5, 0.6, 0.55), (0.66, 0.62, 0.5), (0.48, 0.56, 0.42)]
HAIR_COLOURS = [(0.15, 0.1, 0.07), (0.35, 0.22, 0.12), (0.8, 0.65, 0.35), (0.6, 0.25, 0.12), (0.1, 0.1, 0.12),
                (0.75, 0.75, 0.78), (0.3, 0.45, 0.8), (0.85, 0.35, 0.55)]


def num(v):
    return "%g" % round(v, 4)


def vec(values):
    return " ".join(num(v) for v in values)


def colour(n, salt):
    # Spread the hues without randomness: a different prime stride per channel.
    return tuple(((n * stride + salt) % 97) / 96.0 for stride in (37, 53, 71))


def drab(c):
    # A zombie's clothes: faded towards a muddy grey.
    return tuple(0.35 * v + 0.2 for v in c)


def skin_line(side, n):
    zombie = side == "zombie"
    height = 1.0 + (n % 5) * 0.04 + (0.1 if zombie else 0.0)
    lean = 0.1 if zombie else 0.0  # zombies stoop forward
    reach = 0.4 + (n % 3) * 0.03
    if zombie:
        # Arms reaching forward at chest height.
        hands = [("lhand", (-0.3, 1.25 * height, 0.38)), ("rhand", (0.3 + (n % 2) * 0.04, 1.2 * height, 0.42))]
    else:
        hands = [("lhand", (-reach, 1.0 * height, lean)), ("rhand", (reach, 1.0 * height, lean))]
    bones = [
        ("head", (0, 1.6 * height, lean)),
        ("spine", (0, 1.2 * height, lean / 2)),
        ("hip", (0, 0.9 * height, 0)),
    ] + hands
    need_head = 1 if not zombie and n % 4 == 2 else 0  # some survivor skins wear hair
    own_rig = 1 if n % 10 == 9 else 0
    shirt = colour(n, 11 if zombie else 3)
    legs = colour(n * 5 + 2, 41)
    shoes = colour(n * 3 + 1, 61)
    shoes = tuple(0.25 + v * 0.45 for v in shoes)
    if zombie:
        shirt, legs = drab(shirt), drab(legs)
        tone = ZOMBIE_TONES[n % len(ZOMBIE_TONES)]
        hair_style = 5 if n % 3 else 0
        hair = HAIR_COLOURS[(n // 3) % 6]
    else:
        legs = tuple(0.2 + v * 0.5 for v in legs)  # trousers a shade darker than shirts
        tone = HUMAN_TONES[n % len(HUMAN_TONES)]
        hair_style = (n // 6) % 5  # none, short, long, spiky, a bun
        hair = HAIR_COLOURS[(n // 2) % len(HAIR_COLOURS)]
    build = 0.9 + ((n // 5) % 3) * 0.1
    head = 0.95 + ((n // 15) % 3) * 0.07
    words = ["skin", side, str(n), "rgb", vec(shirt)]
    for name, at in bones:
        words += [name, vec(at)]
    words += ["needhead", str(need_head), "rig", str(own_rig)]
    words += ["tone", vec(tone), "legs", vec(legs), "shoes", vec(shoes), "hair", str(hair_style), vec(hair),
              "build", num(build), "headsize", num(head)]
    return " ".join(words)


def deco_line(n):
    kind = (n * 7) % 5
    shape, place, turns = DECO_SHAPES[kind][n % len(DECO_SHAPES[kind])]
    rote = (0, (n * 15) % 40 - 20 if turns else 0, 0)
    size = 0.85 + (n % 4) * 0.08
    scale = (size, size, size)
    # DecoFix shrinks only the descriptor that later readers see (the shop's reveal flight
    # lands on it), never the pose a bone was given; so these keep the bone's own units too,
    # or they would hang a hundred times too big and far from their attach point.
    fix = 1 if n % 9 == 4 else 0
    return " ".join(["deco", str(n), "type", str(kind), "pos", vec(place), "rote", vec(rote),
                     "scale", vec(scale), "fix", str(fix), "rgb", vec(colour(n, 29)),
                     "shape", shape])


def badge_line(grade):
    shade = grade / (GRADES - 1)
    return "badge %d rgb %s shape star" % (grade, vec((0.5 + shade / 2, 0.4 + shade / 2, 0.2)))


def main():
    asset_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    lines = ["# Character looks, written by tools/make_looks.py; format in docs/content.md."]
    lines += [skin_line("human", n) for n in range(HUMAN_SKINS)]
    lines += [skin_line("zombie", n) for n in range(ZOMBIE_SKINS)]
    lines += [deco_line(n) for n in range(DECOS)]
    lines += [badge_line(g) for g in range(GRADES)]
    folder = os.path.join(asset_dir, "looks")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "looks.txt"), "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
