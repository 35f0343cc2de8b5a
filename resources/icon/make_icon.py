#!/usr/bin/env python3
"""Build the GromfPad program icon from its pixel-text sources.

Reads icon32.txt and icon16.txt (beside this script) and writes:
  gromfpad.ico     two 16-colour (4 bpp) BMP/DIB images, 32x32 and 16x16,
                   each with an XOR bitmap and a 1-bit AND transparency mask
  gromfpad-32.png  32-bit RGBA exports of the same pixels
  gromfpad-16.png

Only the Python 3 standard library is used.

Pixel-text format: lines starting with '#' are comments. A "[legend]" section
maps one character per line to an index in the standard 16-colour Windows
palette below (or to "transparent"); a "[pixels]" section holds the picture,
one character per pixel, one line per row, top row first.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard 16-colour Windows (VGA) palette, in Windows index order.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 dark red (maroon)
    (0x00, 0x80, 0x00),  # 2 dark green
    (0x80, 0x80, 0x00),  # 3 dark yellow (olive)
    (0x00, 0x00, 0x80),  # 4 dark blue (navy)
    (0x80, 0x00, 0x80),  # 5 dark magenta (purple)
    (0x00, 0x80, 0x80),  # 6 dark cyan (teal)
    (0xC0, 0xC0, 0xC0),  # 7 light grey (silver)
    (0x80, 0x80, 0x80),  # 8 dark grey
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 green (lime)
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 magenta (fuchsia)
    (0x00, 0xFF, 0xFF),  # 14 cyan (aqua)
    (0xFF, 0xFF, 0xFF),  # 15 white
]

TRANSPARENT = None


def load_pixel_text(path, size):
    """Return a list of rows, each a list of palette indices or None."""
    legend = {}
    rows = []
    section = None
    with open(path, encoding="ascii") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if line.startswith("#") or not line.strip() and section != "pixels":
                continue
            if line.strip() in ("[legend]", "[pixels]"):
                section = line.strip()[1:-1]
                continue
            if section == "legend":
                parts = line.split()
                ch, value = parts[0], parts[1]
                if len(ch) != 1 or ch in legend:
                    sys.exit("%s:%d: bad or repeated legend character %r" % (path, lineno, ch))
                if value == "transparent":
                    legend[ch] = TRANSPARENT
                else:
                    index = int(value)
                    if not 0 <= index < 16:
                        sys.exit("%s:%d: palette index out of range" % (path, lineno))
                    legend[ch] = index
            elif section == "pixels":
                if not line.strip():
                    continue
                if len(line) != size:
                    sys.exit("%s:%d: row is %d pixels wide, expected %d" % (path, lineno, len(line), size))
                row = []
                for ch in line:
                    if ch not in legend:
                        sys.exit("%s:%d: character %r is not in the legend" % (path, lineno, ch))
                    row.append(legend[ch])
                rows.append(row)
            else:
                sys.exit("%s:%d: text outside a section" % (path, lineno))
    if len(rows) != size:
        sys.exit("%s: %d rows, expected %d" % (path, len(rows), size))
    return rows


def dib_image(rows):
    """A 4 bpp BITMAPINFOHEADER DIB as stored in an ICO: header, palette,
    XOR bitmap, AND mask; both bitmaps bottom-up, rows padded to 32 bits."""
    size = len(rows)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, index in enumerate(row):
            if index is TRANSPARENT:
                index = 0  # black under a set mask bit shows the background
                bits[x // 8] |= 0x80 >> (x % 8)
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
        xor += line
        mask += bits
    header = struct.pack(
        "<IiiHHIIiiII",
        40,  # biSize
        size,  # biWidth
        size * 2,  # biHeight: XOR plus AND bitmap
        1,  # biPlanes
        4,  # biBitCount
        0,  # biCompression: BI_RGB
        len(xor) + len(mask),  # biSizeImage
        0,
        0,  # pixels per metre
        16,  # biClrUsed
        0,  # biClrImportant
    )
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def write_ico(path, images):
    """images: list of pixel-row lists, largest first."""
    count = len(images)
    blobs = [dib_image(rows) for rows in images]
    out = struct.pack("<HHH", 0, 1, count)  # reserved, type 1 = icon, count
    offset = 6 + 16 * count
    for rows, blob in zip(images, blobs):
        size = len(rows)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    out += b"".join(blobs)
    with open(path, "wb") as f:
        f.write(out)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, rows):
    """An 8-bit RGBA PNG of the same pixels (transparent = alpha 0)."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type: none
        for index in row:
            if index is TRANSPARENT:
                raw += b"\0\0\0\0"
            else:
                raw += bytes(PALETTE[index]) + b"\xff"
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def main():
    icon32 = load_pixel_text(os.path.join(HERE, "icon32.txt"), 32)
    icon16 = load_pixel_text(os.path.join(HERE, "icon16.txt"), 16)
    write_ico(os.path.join(HERE, "gromfpad.ico"), [icon32, icon16])
    write_png(os.path.join(HERE, "gromfpad-32.png"), icon32)
    write_png(os.path.join(HERE, "gromfpad-16.png"), icon16)
    print("wrote gromfpad.ico, gromfpad-32.png, gromfpad-16.png in " + HERE)


if __name__ == "__main__":
    main()
