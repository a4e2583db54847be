#!/usr/bin/env python3
"""Finds a floor item in a screenshot of the game window, the way a player spots one: by the
colour that only items wear: the heal kit's red cross and the fire bottle's red glass (the
other kinds share their colours with avatars or the stage). Prints "x y" of the largest patch whose middle lies in
the given band of rows (window pixels, top row first), or nothing.

    tools/find_item.py SHOT.ppm [TOP BOTTOM]

With --changed BEFORE AFTER LEFT TOP RIGHT BOTTOM it tells by its exit status whether that box
of the window changed between two screenshots (an icon appearing in an inventory slot).
"""
import sys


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


def item_coloured(r, g, b):
    # Measured on the lit and shaded models: the sky's orange, the glows, the stage and the
    # ladders keep well above these shares of green and blue.
    return r > 60 and g < 0.35 * r and b < 0.4 * r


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


def main():
    if sys.argv[1] == "--changed":  # --changed BEFORE AFTER LEFT TOP RIGHT BOTTOM
        sys.exit(0 if region_changed(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:8])) else 1)
    width, height, pixels = read_ppm(sys.argv[1])
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 90
    bottom = int(sys.argv[3]) if len(sys.argv) > 3 else 640
    step = 2  # every other pixel is plenty for patches of a few dozen
    cells = {}
    for y in range(max(0, top - 40), min(height, bottom + 40), step):
        row = y * width * 3
        for x in range(0, width, step):
            i = row + x * 3
            if item_coloured(pixels[i], pixels[i + 1], pixels[i + 2]):
                key = (x // 24, y // 24)
                cells.setdefault(key, []).append((x, y))
    best = None
    for (cx, cy), points in cells.items():
        patch = [p for dx in (-1, 0, 1) for dy in (-1, 0, 1) for p in cells.get((cx + dx, cy + dy), [])]
        mx = sum(p[0] for p in patch) / len(patch)
        my = sum(p[1] for p in patch) / len(patch)
        if top <= my <= bottom and len(patch) >= 4 and (best is None or len(patch) > best[0]):
            best = (len(patch), mx, my)
    if best:
        print(int(best[1]), int(best[2]))


if __name__ == "__main__":
    main()
