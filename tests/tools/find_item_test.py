#!/usr/bin/env python3
"""tools/find_item.py on drawn screenshots: each item kind told apart from the avatars' and
the stage's look-alikes, the heal preferred when asked, the controls and the rows outside
the band left out, and a changed box of the window told from an unchanged one."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "find_item.py")
W, H = 1280, 720
# Colours read off screenshots of the game: lit and shaded faces of the models, the sky, the
# wooden and the grey floors.
SKY, WOOD, GREY_FLOOR = (242, 154, 96), (149, 118, 84), (149, 150, 147)
KIT_WHITE, KIT_SHADE, CROSS_RED = (204, 206, 210), (96, 98, 107), (90, 12, 13)
KIT_GREEN, CROSS_WHITE = (22, 105, 46), (142, 144, 151)
GLASS_RED, RAG = (209, 45, 20), (245, 178, 25)
SHIRT_RED, SKIN, TROUSERS_GREEN = (195, 49, 13), (250, 222, 192), (37, 142, 49)


class Picture:
    def __init__(self):
        self.px = bytearray(bytes(SKY) * (W * H))
        self.rect(0, 540, W, H - 540, WOOD)

    def rect(self, x, y, w, h, colour):
        for j in range(max(0, y), min(H, y + h)):
            row = j * W * 3
            for i in range(max(0, x), min(W, x + w)):
                self.px[row + i * 3:row + i * 3 + 3] = bytes(colour)

    def disc(self, cx, cy, r, colour):
        for j in range(cy - r, cy + r + 1):
            for i in range(cx - r, cx + r + 1):
                if (i - cx) ** 2 + (j - cy) ** 2 <= r * r:
                    self.rect(i, j, 1, 1, colour)

    def heal(self, cx, cy, face=KIT_WHITE):
        self.rect(cx - 23, cy - 17, 46, 34, face)
        self.rect(cx - 14, cy - 4, 28, 8, CROSS_RED)
        self.rect(cx - 4, cy - 12, 8, 24, CROSS_RED)

    def strong_heal(self, cx, cy):
        self.rect(cx - 29, cy - 21, 58, 42, KIT_GREEN)
        self.rect(cx - 17, cy - 5, 35, 10, CROSS_WHITE)
        self.rect(cx - 5, cy - 15, 10, 30, CROSS_WHITE)

    def fire(self, cx, cy):
        self.disc(cx, cy, 17, GLASS_RED)
        self.rect(cx - 5, cy - 30, 10, 18, GLASS_RED)
        self.disc(cx, cy - 35, 6, RAG)

    def survivor_in_red(self, cx, cy):
        self.disc(cx, cy - 36, 12, SKIN)
        self.rect(cx - 20, cy - 22, 40, 45, SHIRT_RED)
        self.rect(cx - 30, cy - 20, 10, 35, SKIN)
        self.rect(cx + 20, cy - 20, 10, 35, SKIN)

    def green_shield(self, cx, cy):
        self.disc(cx, cy, 15, (30, 200, 70))
        self.disc(cx, cy, 3, (200, 200, 205))

    def green_legs_on_grey(self, cx, top):
        self.rect(cx - 40, top + 40, 80, 30, GREY_FLOOR)
        self.rect(cx - 15, top, 10, 50, TROUSERS_GREEN)
        self.rect(cx + 5, top, 10, 50, TROUSERS_GREEN)
        self.rect(cx - 15, top, 30, 12, TROUSERS_GREEN)

    def save(self, folder, name):
        path = os.path.join(folder, name + ".ppm")
        with open(path, "wb") as f:
            f.write(b"P6\n# drawn\n%d %d\n255\n" % (W, H) + bytes(self.px))
        return path


def found(path, *args):
    out = subprocess.run([sys.executable, TOOL, path, *args], check=True, capture_output=True, text=True).stdout
    return [(int(x), int(y), kind) for x, y, kind in (line.split() for line in out.splitlines())]


class FindItem(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def assertSeen(self, items, expected):
        self.assertEqual(sorted(k for _, _, k in items), sorted(k for _, _, k in expected), items)
        for x, y, kind in expected:
            self.assertTrue(any(k == kind and abs(x - i) <= 6 and abs(y - j) <= 6 for i, j, k in items),
                            f"{kind} at {x},{y} in {items}")

    def test_each_kind_is_told_from_its_look_alikes(self):
        p = Picture()
        p.heal(340, 500)
        p.heal(420, 500, face=KIT_SHADE)  # the kit's face in shade
        p.strong_heal(520, 500)
        p.fire(620, 505)
        p.survivor_in_red(700, 490)
        p.green_shield(780, 500)
        p.green_legs_on_grey(860, 470)
        p.fire(990, 470)  # an icon in the item slots
        p.heal(170, 500)  # under the on-screen stick
        self.assertSeen(found(p.save(self.dir.name, "kinds"), "430", "560", "--all"),
                        [(340, 500, "heal"), (420, 500, "heal"), (520, 500, "strong_heal"), (620, 502, "fire")])

    def test_a_heal_is_preferred_only_when_asked(self):
        p = Picture()
        p.heal(400, 500)
        p.fire(600, 505)
        p.fire(660, 505)  # bottles side by side: a larger red patch than the kit's cross
        path = p.save(self.dir.name, "prefer")
        self.assertEqual(found(path, "430", "560")[0][2], "fire")
        self.assertEqual(found(path, "430", "560", "--prefer", "heal")[0][2], "heal")

    def test_only_items_whose_middle_lies_in_the_band(self):
        p = Picture()
        p.heal(400, 300)  # a floor above
        p.strong_heal(600, 500)
        path = p.save(self.dir.name, "band")
        self.assertSeen(found(path, "430", "560", "--all"), [(600, 500, "strong_heal")])
        self.assertSeen(found(path, "250", "350", "--all"), [(400, 300, "heal")])
        self.assertEqual(found(p.save(self.dir.name, "empty"), "100", "200"), [])

    def test_a_changed_box_is_told_from_an_unchanged_one(self):
        before = Picture()
        path_before = before.save(self.dir.name, "before")
        after = Picture()
        after.fire(990, 460)
        path_after = after.save(self.dir.name, "after")
        run = lambda a, b, box: subprocess.run([sys.executable, TOOL, "--changed", a, b, *box]).returncode
        self.assertEqual(run(path_before, path_after, ["935", "407", "1045", "517"]), 0)
        self.assertEqual(run(path_before, path_after, ["935", "232", "1045", "342"]), 1)
        self.assertEqual(run(path_before, path_before, ["935", "407", "1045", "517"]), 1)


if __name__ == "__main__":
    unittest.main()
