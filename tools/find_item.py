#!/usr/bin/env python3
"""Finds floor items in a screenshot of the game window the way a player spots them: by the
colours and shapes that only items wear.

    heal         a white kit with a red cross: red with white-grey all around it
    strong_heal  a green kit with a white cross: white-grey with green on every side
    fire         a red glass bottle with a burning yellow rag just above its neck

Red shirts, green trousers and grey floors have one of these colours but never the other
around them; the smoke bottle is grey like the stage and is not looked for. Prints "x y kind"
(window pixels, top row first) of the item whose middle lies in the given band of rows, or
nothing: a heal kit before a fire bottle with --prefer heal, else the largest.

    tools/find_item.py SHOT.ppm [TOP BOTTOM] [--prefer heal] [--all]

--all prints every item found, one a line, largest first. With --changed BEFORE AFTER LEFT
TOP RIGHT BOTTOM it tells by its exit status whether that box of the window changed between
two screenshots (an icon appearing in an inventory slot).
"""
import argparse
import sys
from collections import deque

STEP = 2  # every other pixel is plenty for items some dozens of pixels wide
# The survivor's controls, which wear item colours of their own: the item slots (with the icons
# of what is held), the on-screen stick and the block button's sign, in window pixels (left,
# top, right, bottom).
CONTROLS = ((900, 200, 1075, 580), (55, 435, 285, 665), (25, 70, 165, 112))
HEALS = ("heal", "strong_heal")


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, with comments between
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6":
        raise SystemExit("find_item: not a binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


# Pixel classes, measured on the lit and shaded models: the sky's orange, the glows, the
# wooden stage and the gold ladders keep well above these shares of green and blue.
def is_red(r, g, b):
    return r > 60 and g < 0.35 * r and b < 0.4 * r


def is_green(r, g, b):
    return g > 60 and r < 0.5 * g and b < 0.65 * g


def is_white(r, g, b):  # the kits' white, lit or in shade: light and without a tint
    return min(r, g, b) > 80 and max(r, g, b) - min(r, g, b) < 28


def is_flame(r, g, b):  # the rag's yellow-orange, brighter than any ladder in shade
    return r > 180 and 0.5 * r < g < 0.85 * r and b < 0.3 * r


class Shot:
    """The screenshot sampled on a grid of STEP pixels, each cell a class letter."""

    def __init__(self, path, top, bottom):
        self.width, self.height, pixels = read_ppm(path)
        self.top, self.bottom = max(0, top - 40), min(self.height, bottom + 40)
        self.cells = {}
        for y in range(self.top - self.top % STEP, self.bottom, STEP):
            row = y * self.width * 3
            for x in range(0, self.width, STEP):
                if any(l <= x < r and t <= y < b for l, t, r, b in CONTROLS):
                    continue
                i = row + x * 3
                p = pixels[i], pixels[i + 1], pixels[i + 2]
                kind = "r" if is_red(*p) else "g" if is_green(*p) else "w" if is_white(*p) else \
                    "y" if is_flame(*p) else ""
                if kind:
                    self.cells[(x, y)] = kind

    def at(self, x, y):
        return self.cells.get((x - x % STEP, y - y % STEP), "")

    def patches(self, kind):
        """The 8-connected patches of cells of one class, as lists of (x, y)."""
        seen, out = set(), []
        for start, k in self.cells.items():
            if k != kind or start in seen:
                continue
            patch, todo = [], deque([start])
            seen.add(start)
            while todo:
                x, y = todo.popleft()
                patch.append((x, y))
                for dx in (-STEP, 0, STEP):
                    for dy in (-STEP, 0, STEP):
                        n = (x + dx, y + dy)
                        if n not in seen and self.cells.get(n) == kind:
                            seen.add(n)
                            todo.append(n)
            out.append(patch)
        return out

    def count(self, kind, left, top, right, bottom):
        return sum(1 for y in range(top - top % STEP, bottom + 1, STEP)
                   for x in range(left - left % STEP, right + 1, STEP) if self.at(x, y) == kind)


def box_of(patch):
    xs, ys = [p[0] for p in patch], [p[1] for p in patch]
    return min(xs), min(ys), max(xs), max(ys)


def white_around(shot, patch):
    """The share of the patch's edge cells that have white just outside them."""
    cells = set(patch)
    edge = white = 0
    for x, y in patch:
        out = [(x + dx, y + dy) for dx in (-STEP, 0, STEP) for dy in (-STEP, 0, STEP) if (x + dx, y + dy) not in cells]
        if not out:
            continue
        edge += 1
        white += any(shot.at(x + dx * 2, y + dy * 2) == "w" or shot.at(x + dx, y + dy) == "w"
                     for dx in (-STEP, 0, STEP) for dy in (-STEP, 0, STEP) if (x + dx, y + dy) not in cells)
    return white / max(edge, 1)


def enclosed_white(shot, patch):
    """The white cells inside the patch's box with its colour left, right, above and below."""
    kind = shot.at(*patch[0])
    l, t, r, b = box_of(patch)
    out = []
    for y in range(t, b + 1, STEP):
        for x in range(l, r + 1, STEP):
            if shot.at(x, y) != "w":
                continue
            sides = (any(shot.at(i, y) == kind for i in range(l, x, STEP)),
                     any(shot.at(i, y) == kind for i in range(x + STEP, r + 1, STEP)),
                     any(shot.at(x, j) == kind for j in range(t, y, STEP)),
                     any(shot.at(x, j) == kind for j in range(y + STEP, b + 1, STEP)))
            if all(sides):
                out.append((x, y))
    return out


def clusters(cells, reach):
    """Groups points lying within `reach` of each other."""
    left, out = set(cells), []
    while left:
        group, todo = [], [left.pop()]
        while todo:
            x, y = todo.pop()
            group.append((x, y))
            near = [c for c in left if abs(c[0] - x) <= reach and abs(c[1] - y) <= reach]
            for c in near:
                left.discard(c)
            todo.extend(near)
        out.append(group)
    return out


def middle(points):
    return sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points)


def run_length(shot, x, y, dx, dy, kinds):
    """How far from (x, y) the cells stay of the given classes, in pixels, one way."""
    n = 0
    while shot.at(x + (n + 1) * dx, y + (n + 1) * dy) in kinds:
        n += 1
    return n * STEP


def spans_its_face(shot, cross):
    """A kit's cross reaches across most of the green face around it, both ways; a green
    shield's boss or a shirt's button does not."""
    l, t, r, b = box_of(cross)
    x, y = middle(cross)
    face = ("g", "w")
    wide = run_length(shot, x, y, STEP, 0, face) + run_length(shot, x, y, -STEP, 0, face) + STEP
    high = run_length(shot, x, y, 0, STEP, face) + run_length(shot, x, y, 0, -STEP, face) + STEP
    return (r - l + STEP) >= 0.4 * wide and (b - t + STEP) >= 0.4 * high


def has_rag(shot, patch):
    """Flame cells within the patch's width, from a little above its top to inside it."""
    l, t, r, b = box_of(patch)
    h = b - t
    return shot.count("y", l, t - h // 2, r, t + h // 4) >= 2


def find_items(shot):
    """Every item seen: (cells, x, y, kind)."""
    items = []
    for patch in shot.patches("r"):
        if len(patch) < 4:
            continue
        x, y = middle(patch)
        if white_around(shot, patch) >= 0.5:
            items.append((len(patch), x, y, "heal"))
        elif len(patch) >= 6 and has_rag(shot, patch):
            items.append((len(patch), x, y, "fire"))
    for patch in shot.patches("g"):
        if len(patch) < 8:
            continue
        # Kits side by side make one green patch: each cross is a kit.
        crosses = [c for c in clusters(enclosed_white(shot, patch), 3 * STEP) if len(c) >= 3 and spans_its_face(shot, c)]
        for cross in crosses:
            x, y = middle(cross)
            items.append((len(patch) // len(crosses), x, y, "strong_heal"))
    return sorted(items, key=lambda item: -item[0])


def region_changed(before, after, left, top, right, bottom):
    """True when the mean change of the pixels in the box is more than a few levels."""
    w, _, a = read_ppm(before)
    _, _, b = read_ppm(after)
    total, count = 0, 0
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            i = (y * w + x) * 3
            total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
            count += 1
    return total / max(count, 1) > 12


def main(argv):
    if argv and argv[0] == "--changed":  # --changed BEFORE AFTER LEFT TOP RIGHT BOTTOM
        sys.exit(0 if region_changed(argv[1], argv[2], *map(int, argv[3:7])) else 1)
    parser = argparse.ArgumentParser(description="Finds floor items in a screenshot (PPM).")
    parser.add_argument("shot")
    parser.add_argument("top", type=int, nargs="?", default=90)
    parser.add_argument("bottom", type=int, nargs="?", default=640)
    parser.add_argument("--prefer", choices=["heal"], help="a heal kit before any other item")
    parser.add_argument("--all", action="store_true", help="every item found, largest first")
    args = parser.parse_args(argv)
    items = [i for i in find_items(Shot(args.shot, args.top, args.bottom)) if args.top <= i[2] <= args.bottom]
    if args.prefer == "heal":
        items.sort(key=lambda item: item[3] not in HEALS)  # stable: the largest of each group first
    for _, x, y, kind in items if args.all else items[:1]:
        print(x, y, kind)


if __name__ == "__main__":
    main(sys.argv[1:])
