#!/usr/bin/env python3
"""Blow the 32x32 program icon up by whole pixels to the 64x64 and 128x128 PNGs software centres need.

Software centres leave out an application whose icon is smaller than 64x64 (48x48 at the least). The icon
is pixel art, so each pixel of ../icon/icon32.txt becomes a square block: sharp, and no new drawing to keep
in step. Writes gromfpad-64.png and gromfpad-128.png beside this script, with make_icon.py's PNG writer.
Standard library only: python3 resources/linux/make_large_icons.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ left in resources/icon
sys.path.insert(0, os.path.join(HERE, "..", "icon"))

import make_icon  # noqa: E402  (found through the path set just above)


def blown_up(rows, factor):
    return [[index for index in row for _ in range(factor)] for row in rows for _ in range(factor)]


def main():
    icon32 = make_icon.load_pixel_text(os.path.join(HERE, "..", "icon", "icon32.txt"), 32)
    for size in (64, 128):
        make_icon.write_png(os.path.join(HERE, "gromfpad-%d.png" % size), blown_up(icon32, size // 32))
    print("wrote gromfpad-64.png, gromfpad-128.png in " + HERE)


if __name__ == "__main__":
    main()
