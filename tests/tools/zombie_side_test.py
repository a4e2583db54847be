#!/usr/bin/env python3
"""tools/zombie_side.py on drawn screenshots: a zombie's grey-green skin beside the survivor
names its side; the survivor itself, green shirts, grey floors and far zombies name none."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from find_item_test import Picture  # noqa: E402

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "zombie_side.py")
ZOMBIE_SKIN = (111, 138, 100)  # a zombie's head in the lit side view
GREEN_SHIRT, GREY = (37, 142, 49), (149, 150, 147)


def side(picture, folder):
    path = picture.save(folder, "shot")
    return subprocess.run([sys.executable, TOOL, path], check=True, capture_output=True, text=True).stdout.strip()


class ZombieSide(unittest.TestCase):
    def test_the_side_of_the_zombie_beside_the_survivor(self):
        with tempfile.TemporaryDirectory() as folder:
            for x, expected in ((700, "right"), (560, "left")):
                p = Picture()
                p.rect(x, 380, 24, 26, ZOMBIE_SKIN)  # a head
                p.rect(x + 20, 430, 30, 8, ZOMBIE_SKIN)  # an arm held out
                self.assertEqual(side(p, folder), expected, x)

    def test_no_zombie_near(self):
        with tempfile.TemporaryDirectory() as folder:
            p = Picture()
            p.rect(630, 380, 20, 26, ZOMBIE_SKIN)  # the survivor's own column
            p.rect(520, 420, 40, 45, GREEN_SHIRT)
            p.rect(700, 500, 200, 40, GREY)
            p.rect(1100, 380, 24, 26, ZOMBIE_SKIN)  # across the stage
            self.assertEqual(side(p, folder), "")


if __name__ == "__main__":
    unittest.main()
