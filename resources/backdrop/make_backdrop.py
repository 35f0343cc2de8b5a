#!/usr/bin/env python3
"""Draw the GromfPad About-window backdrop.

Writes a 640x480 picture procedurally (Python 3 standard library only) as a
binary PPM in a temporary directory, then has ImageMagick turn it into a
baseline JPEG beside this script:

    convert backdrop.ppm -interlace none -sampling-factor 4:2:0 -quality 80 -strip backdrop.jpg

The picture is a dark blue-violet night: a soft vertical gradient, a few faint
glows, two faint flowing ribbons (a nod to a pencil stroke) and a sprinkle of
dim stars. It is kept dark everywhere so that white and silver text reads over
it. The About window shows only rows 96-319, columns 0-611, so the glows and
ribbons sit in that band.
"""

import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 640, 480
BAND_TOP, BAND_BOTTOM, BAND_RIGHT = 96, 319, 611  # the part the window shows
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def mix(a, b, t):
    return a + (b - a) * t


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def ribbon_y(x, phase, amp, centre, wavelength):
    """Centre line of a ribbon: a slow wave made of two sines."""
    u = x / wavelength
    return (centre + amp * math.sin(2 * math.pi * u + phase)
            + 0.35 * amp * math.sin(2 * math.pi * 2.3 * u + 1.7 * phase))


def render():
    rng = random.Random(20240611)
    img = [[0.0, 0.0, 0.0] for _ in range(W * H)]  # linear-ish float RGB, 0..255

    # Ground: black at the very top, deep navy in the middle, violet low down.
    for y in range(H):
        t = y / (H - 1)
        r = mix(1.5, 11.0, smooth(t * 1.1))
        g = mix(2.0, 5.0, smooth(t))
        b = mix(7.0, 24.0, smooth(t * 0.9 + 0.1))
        for x in range(W):
            # soft vignette towards the sides and the corners
            dx = (x - W * 0.48) / (W * 0.62)
            dy = (y - H * 0.45) / (H * 0.75)
            v = max(0.35, 1.0 - 0.55 * (dx * dx + dy * dy))
            p = img[y * W + x]
            p[0], p[1], p[2] = r * v, g * v, b * v

    # Faint glows (Gaussian blobs), centred inside the visible band.
    glows = [
        # cx, cy, radius, (r, g, b) added at the centre
        (470, 170, 150, (9.0, 6.0, 26.0)),
        (150, 265, 170, (12.0, 3.0, 20.0)),
        (330, 120, 110, (2.0, 6.0, 14.0)),
    ]
    for cx, cy, rad, col in glows:
        inv = 1.0 / (2 * rad * rad)
        for y in range(max(0, int(cy - 3 * rad)), min(H, int(cy + 3 * rad))):
            row = y * W
            dy2 = (y - cy) ** 2
            for x in range(max(0, int(cx - 3 * rad)), min(W, int(cx + 3 * rad))):
                f = math.exp(-((x - cx) ** 2 + dy2) * inv)
                if f > 0.003:
                    p = img[row + x]
                    p[0] += col[0] * f
                    p[1] += col[1] * f
                    p[2] += col[2] * f

    # Two faint ribbons: a thin core with a wide soft halo, fading at the ends.
    ribbons = [
        # phase, amplitude, centre row, wavelength, core colour, halo colour
        (0.4, 34.0, 212.0, 720.0, (34.0, 30.0, 62.0), (7.0, 6.0, 20.0)),
        (2.2, 26.0, 236.0, 560.0, (40.0, 22.0, 52.0), (8.0, 3.0, 16.0)),
    ]
    for phase, amp, centre, wl, core, halo in ribbons:
        for x in range(W):
            yc = ribbon_y(x, phase, amp, centre, wl)
            slope = (ribbon_y(x + 1, phase, amp, centre, wl) - ribbon_y(x - 1, phase, amp, centre, wl)) / 2
            cosang = 1.0 / math.sqrt(1.0 + slope * slope)
            # fade in from the left edge and out before the right edge
            fade = smooth(x / 120.0) * smooth((BAND_RIGHT + 10 - x) / 160.0)
            # the ribbon thins and brightens a little along its length
            width = mix(2.4, 1.3, x / W)
            for y in range(max(0, int(yc - 40)), min(H, int(yc + 41))):
                d = (y - yc) * cosang
                fc = math.exp(-(d * d) / (2 * width * width))
                fh = math.exp(-(d * d) / (2 * 14.0 * 14.0))
                p = img[y * W + x]
                for i in range(3):
                    p[i] += fade * (core[i] * fc + halo[i] * fh)

    # Dim stars, mostly single pixels; a few with a one-pixel soft cross.
    for _ in range(170):
        x = rng.randrange(2, W - 2)
        # more stars in the upper part of the sky
        y = int(H * (rng.random() ** 1.4))
        y = min(H - 3, max(2, y))
        level = rng.uniform(22, 70)
        tint = rng.choice(((1.0, 1.0, 1.0), (0.85, 0.9, 1.0), (1.0, 0.9, 0.95)))
        big = rng.random() < 0.12
        spots = [(0, 0, 1.0)]
        if big:
            level = rng.uniform(70, 110)
            spots += [(1, 0, 0.28), (-1, 0, 0.28), (0, 1, 0.28), (0, -1, 0.28)]
        for ox, oy, k in spots:
            p = img[(y + oy) * W + x + ox]
            for i in range(3):
                p[i] += level * k * tint[i]

    # Quantise with a small ordered dither so the dark gradient does not band.
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    out = bytearray(W * H * 3)
    for y in range(H):
        brow = bayer[y & 3]
        for x in range(W):
            p = img[y * W + x]
            d = (brow[x & 3] + 0.5) / 16.0 - 0.5
            o = (y * W + x) * 3
            for i in range(3):
                v = int(math.floor(p[i] + 0.5 + d * 0.9))
                out[o + i] = 0 if v < 0 else 255 if v > 255 else v
    return out


def start_of_frame(data):
    """Walk the JPEG marker segments up to the scan and return the SOFn
    marker byte (0xC0 = baseline, 0xC2 = progressive), or None."""
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 4 <= len(data) and data[i] == 0xFF:
        marker = data[i + 1]
        if marker == 0xDA:  # start of scan: no frame header seen
            return None
        length = (data[i + 2] << 8) | data[i + 3]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return marker
        i += 2 + length
    return None


def luma_stats(rgb, x0=0, y0=0, x1=W - 1, y1=H - 1):
    """Mean and max of Rec. 709 luma (0..1) over a rectangle, and the number
    of pixels brighter than 40 %."""
    total, count, peak, bright = 0.0, 0, 0.0, 0
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            o = (y * W + x) * 3
            l = (0.2126 * rgb[o] + 0.7152 * rgb[o + 1] + 0.0722 * rgb[o + 2]) / 255.0
            total += l
            count += 1
            peak = max(peak, l)
            bright += l > 0.40
    return total / count, peak, bright


def main():
    rgb = render()
    tmp = tempfile.mkdtemp(prefix="gromfpad-backdrop-")
    try:
        ppm = os.path.join(tmp, "backdrop.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (W, H))
            f.write(rgb)
        jpg = os.path.join(HERE, "backdrop.jpg")
        subprocess.run([CONVERT, ppm, "-interlace", "none", "-sampling-factor", "4:2:0",
                        "-quality", "80", "-strip", jpg], check=True)
    finally:
        shutil.rmtree(tmp)

    with open(jpg, "rb") as f:
        data = f.read()
    frame = start_of_frame(data)
    if frame != 0xC0:
        sys.exit("backdrop.jpg is not a baseline JPEG (frame marker %s)" % (
            "none" if frame is None else "FF %02X" % frame))
    mean, peak, bright = luma_stats(rgb)
    bmean, bpeak, bbright = luma_stats(rgb, 0, BAND_TOP, BAND_RIGHT, BAND_BOTTOM)
    print("wrote %s (%d bytes, baseline)" % (jpg, len(data)))
    print("luma: mean %.1f%%, max %.1f%%, %d pixels over 40%%" % (100 * mean, 100 * peak, bright))
    print("band rows %d-%d, cols 0-%d: mean %.1f%%, max %.1f%%, %d pixels over 40%%"
          % (BAND_TOP, BAND_BOTTOM, BAND_RIGHT, 100 * bmean, 100 * bpeak, bbright))


if __name__ == "__main__":
    main()
