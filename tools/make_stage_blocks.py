#!/usr/bin/env python3
"""Writes assets/stage/blocks.txt: the stage pieces of every stage type, as placeholders.

Deterministic (the same bytes on every run); Python 3 standard library only.
Usage: python3 tools/make_stage_blocks.py [ASSET_DIR]
The format is described in docs/content.md, section "Stage pieces".
"""
import os
import sys

# Pieces per stage type, the roof (piece 0) included.
PIECE_COUNTS = {0: 51, 1: 14, 2: 16, 3: 14}
DEPTH = 4.0       # z extent of floors and walls
WALL = 0.2        # wall thickness
PLATE = 0.5       # floor plate thickness
STOREY = 3.0      # floors are stacked every 3 units


def num(v):
    return "%g" % v


def box(part, layer, tag, center, size, trigger=False, hidden=False):
    line = "box %s %s %s %s %s" % (part, layer, tag, " ".join(num(c) for c in center),
                                  " ".join(num(s) for s in size))
    return line + (" trigger" if trigger else "") + (" hidden" if hidden else "")


def depth_walls(half, base):
    # Invisible walls along the front and back edges of the floor, a storey high and reaching
    # over the side walls' ends: nothing an avatar does (a bot's side-step, a push) takes it
    # off the stage's depth. On "StageEdge", not "Land": thrown bottles fly through them.
    z = DEPTH / 2 + WALL / 2
    size = (2 * half + 2 * WALL, STOREY, WALL)
    return [
        "part Edge 0 %s 0" % num(base),
        box("Edge", "StageEdge", "Untagged", (0, STOREY / 2, -z), size, hidden=True),
        box("Edge", "StageEdge", "Untagged", (0, STOREY / 2, z), size, hidden=True),
    ]


def walls(half, base):
    return [
        "part Left %s %s 0" % (num(-half), num(base)),
        "part Right %s %s 0" % (num(half), num(base)),
        box("Left", "Land", "Untagged", (0, STOREY / 2, 0), (WALL, STOREY, DEPTH)),
        box("Right", "Land", "Untagged", (0, STOREY / 2, 0), (WALL, STOREY, DEPTH)),
    ]


def floor_piece(stage, n):
    # One width and one plate height for every piece: avatars spawn anywhere between the widest
    # row's ends, 0.45 above a floor's base, so a narrower ground row would leave them nothing
    # to land on and a raised plate would hold them inside it. Every fourth piece has no way
    # down.
    half = 5
    base = 0.0
    hole = (n * 37) % 5 - 2
    lines = ["piece %d %d" % (stage, n)] + walls(half, base)
    lines.append("part DownFloor %s %s 0" % (num(hole), num(base)))
    lines.append(box("DownFloor", "Land", "Untagged", (0, -PLATE / 2, 0), (2, PLATE, DEPTH)))
    lines.append("part Floor 0 %s 0" % num(base))
    left_len, right_len = hole - 1 + half, half - hole - 1
    lines.append(box("Floor", "Land", "Untagged", (-half + left_len / 2, -PLATE / 2, 0), (left_len, PLATE, DEPTH)))
    lines.append(box("Floor", "Land", "Untagged", (half - right_len / 2, -PLATE / 2, 0), (right_len, PLATE, DEPTH)))
    if n % 4 != 0:
        lines.append("part Down %s %s 0" % (num(hole), num(base)))
        lines.append(box("Down", "Default", "Obj_Ladder", (0, -STOREY / 2, 0), (1, STOREY, 1), trigger=True))
    lines += depth_walls(half, base)
    lines.append("spawn %s %s 0" % (num(-half / 2), num(base + 0.5)))
    lines.append("spawn %s %s 0" % (num(half / 2), num(base + 0.5)))
    return lines + ["end"]


# The roof row's cells stand 2.5 further apart than their width (the layout text's rule), so a
# roof 7.5 wide puts its cells over the floor pieces, 10 apart, and its anchors (which bound
# where avatars spawn) inside the stage's outer walls.
ROOF_HALF = 3.75


def roof_piece(stage):
    lines = ["piece %d 0" % stage] + walls(ROOF_HALF, 0.5)
    lines.append("part DownFloor 0 0.5 0")
    lines.append(box("DownFloor", "Land", "Untagged", (0, -PLATE / 2, 0), (2 * ROOF_HALF, PLATE, DEPTH)))
    lines += depth_walls(ROOF_HALF, 0.5)
    return lines + ["end"]


def ladder(stage):
    return ["ladder %d" % stage, "part Ladder 0 0 0",
            box("Ladder", "Default", "Obj_Ladder", (0, STOREY / 2, 0), (1, STOREY, 1), trigger=True), "end"]


def main():
    asset_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    out = ["# Stage pieces, written by tools/make_stage_blocks.py; format in docs/content.md."]
    for stage, count in sorted(PIECE_COUNTS.items()):
        out += roof_piece(stage)
        for n in range(1, count):
            out += floor_piece(stage, n)
        out += ladder(stage)
    path = os.path.join(asset_dir, "stage", "blocks.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
