#!/usr/bin/env python3
"""Writes assets/looks/looks.txt: the character skins, decorations and zombie grade badges,
as placeholders.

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

SHAPES = ["box", "sphere", "cylinder", "cone", "ring"]
# A decoration's usual place on its attach point, by type (Head, Spine, Hip, LHand, RHand).
DECO_PLACES = [(0, 0.15, 0), (0, 0, -0.12), (0.1, 0, 0.05), (0, -0.05, 0.03), (0, -0.05, 0.03)]


def num(v):
    return "%g" % round(v, 4)


def vec(values):
    return " ".join(num(v) for v in values)


def colour(n, salt):
    # Spread the hues without randomness: a different prime stride per channel.
    return tuple(((n * stride + salt) % 97) / 96.0 for stride in (37, 53, 71))


def skin_line(side, n):
    zombie = side == "zombie"
    height = 1.0 + (n % 5) * 0.04 + (0.1 if zombie else 0.0)
    lean = 0.1 if zombie else 0.0  # zombies stoop forward
    reach = 0.4 + (n % 3) * 0.03
    bones = [
        ("head", (0, 1.6 * height, lean)),
        ("spine", (0, 1.2 * height, lean / 2)),
        ("hip", (0, 0.9 * height, 0)),
        ("lhand", (-reach, 1.0 * height, lean)),
        ("rhand", (reach, 1.0 * height, lean)),
    ]
    need_head = 1 if not zombie and n % 4 == 2 else 0  # some survivor skins wear hair
    own_rig = 1 if n % 10 == 9 else 0
    words = ["skin", side, str(n), "rgb", vec(colour(n, 11 if zombie else 3))]
    for name, at in bones:
        words += [name, vec(at)]
    words += ["needhead", str(need_head), "rig", str(own_rig)]
    return " ".join(words)


def deco_line(n):
    kind = (n * 7) % 5
    place = DECO_PLACES[kind]
    rote = (0, (n * 15) % 360, 0)
    size = 0.8 + (n % 4) * 0.1
    scale = (size, size, size)
    # DecoFix shrinks only the descriptor that later readers see (the shop's reveal flight
    # lands on it), never the pose a bone was given; so these keep the bone's own units too,
    # or they would hang a hundred times too big and far from their attach point.
    fix = 1 if n % 9 == 4 else 0
    return " ".join(["deco", str(n), "type", str(kind), "pos", vec(place), "rote", vec(rote),
                     "scale", vec(scale), "fix", str(fix), "rgb", vec(colour(n, 29)),
                     "shape", SHAPES[n % len(SHAPES)]])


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
