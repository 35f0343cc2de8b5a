#!/usr/bin/env python3
"""Blow the 32x32 program icon up by whole pixels to the icons a page needs to be installed as an app.

Browsers install a page only with an icon of 144x144 or more, phones crop a "maskable" icon to their own
shape, and iOS puts a page on its home screen with an opaque 180x180 touch icon. The icon is pixel art, so
each pixel of ../icon/icon32.txt becomes a square block, as resources/linux/make_large_icons.py does; the
maskable and touch icons put it in the middle of the desktop's background (read from desktop.css), small
enough for the corners the phone cuts off. Writes beside this script:
  gromfpad-192.png, gromfpad-512.png   the icon alone, transparent around it
  gromfpad-maskable-512.png            the icon 288 px wide inside the safe circle of 40 % radius
  gromfpad-touch-180.png               the icon 160 px wide, opaque
Standard library only: python3 resources/web/make_web_icons.py
"""

import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.dont_write_bytecode = True  # no __pycache__ left in resources/icon or resources/linux
sys.path.insert(0, os.path.join(ROOT, "resources", "icon"))
sys.path.insert(0, os.path.join(ROOT, "resources", "linux"))

import make_icon  # noqa: E402  (found through the paths set just above)
import make_large_icons  # noqa: E402


def desktop_colour():
    """The body's background in forms/web/desktop.css, as (r, g, b)."""
    with open(os.path.join(ROOT, "forms", "web", "desktop.css"), encoding="utf-8") as f:
        css = f.read()
    body = re.search(r"^body\s*\{([^}]*)\}", css, re.M)
    colour = body and re.search(r"background:\s*#([0-9a-fA-F]{6})\s*;", body.group(1))
    if not colour:
        sys.exit("desktop.css: no background #rrggbb in the body's rule")
    return tuple(bytes.fromhex(colour.group(1)))


def on_background(rows, size, background):
    """RGBA rows of SIZE x SIZE: BACKGROUND with ROWS (palette indices) in the middle, opaque throughout."""
    offset = (size - len(rows)) // 2
    out = [[background + (255,)] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, index in enumerate(row):
            if index is not make_icon.TRANSPARENT:
                out[offset + y][offset + x] = make_icon.PALETTE[index] + (255,)
    return out


def write_rgba_png(path, rows):
    """An 8-bit RGBA PNG of rows of (r, g, b, a): make_icon.write_png's format for colours off its palette."""
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type: none
        for pixel in row:
            raw += bytes(pixel)
    ihdr = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + make_icon.png_chunk(b"IHDR", ihdr)
            + make_icon.png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + make_icon.png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def main():
    icon32 = make_icon.load_pixel_text(os.path.join(ROOT, "resources", "icon", "icon32.txt"), 32)
    background = desktop_colour()
    for size in (192, 512):
        make_icon.write_png(os.path.join(HERE, "gromfpad-%d.png" % size),
                            make_large_icons.blown_up(icon32, size // 32))
    # The drawing reaches its corners, so the whole square must fit the safe circle: side <= 0.8 / sqrt(2) of
    # the icon, 289 px of 512; 9 times 32 is 288.
    write_rgba_png(os.path.join(HERE, "gromfpad-maskable-512.png"),
                   on_background(make_large_icons.blown_up(icon32, 9), 512, background))
    # iOS rounds the touch icon's corners by about a fifth of its side: a margin of 10 px loses no more than
    # the tip of the drawing's bottom right corner, a plain blue.
    write_rgba_png(os.path.join(HERE, "gromfpad-touch-180.png"),
                   on_background(make_large_icons.blown_up(icon32, 5), 180, background))
    print("wrote gromfpad-192.png, gromfpad-512.png, gromfpad-maskable-512.png and gromfpad-touch-180.png")


if __name__ == "__main__":
    main()
