#!/usr/bin/env python3
"""Tells on which side of the survivor the zombies beside it stand, the way a player sees
them: by the grey-green of their skin (heads and the arms they hold out) in the rows of the
survivor's floor. Prints "left" or "right", or nothing when no zombie is near.

    tools/zombie_side.py SHOT.ppm [MIDDLE]

MIDDLE is the survivor's column (window pixels; 640, where the camera keeps it).
"""
import sys

from find_item import read_ppm

ROWS = (360, 540)  # from above a survivor's head to its feet
NEAR = 320         # pixels to either side: about three units of the stage
OWN = 30           # the survivor's own width, left out
LEAST = 12         # skin cells that make a zombie


def zombie_skin(r, g, b):
    # Measured on the zombies' tones: green above red, blue below both, never the shirts'
    # strong green nor the stage's neutral grey.
    return g > 60 and 1.05 * r < g < 1.45 * r and 0.55 * g < b < 0.92 * g


def side(path, middle):
    width, _, pixels = read_ppm(path)
    left = right = 0
    for y in range(ROWS[0], ROWS[1], 2):
        for x in range(max(0, middle - NEAR), min(width, middle + NEAR), 2):
            if abs(x - middle) < OWN:
                continue
            i = (y * width + x) * 3
            if zombie_skin(pixels[i], pixels[i + 1], pixels[i + 2]):
                if x < middle:
                    left += 1
                else:
                    right += 1
    if max(left, right) < LEAST:
        return None
    return "left" if left > right else "right"


if __name__ == "__main__":
    found = side(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 640)
    if found:
        print(found)
