#!/usr/bin/env python3
"""Makes the program's menu icon: the duck of resources/pictures/BITMAP_2.bmp sending out
wave fronts that crowd ahead of it, as hicolor PNGs in resources/desktop/icons/. Its outputs
are committed: rerun it after editing the drawing.

Plain Python 3 standard library only (PNG written by resources/tools/pngfile.py), like
makepictures.py. The page's site draws its icons with the same render() at build time
(web/tools/makesite.py), so both editions show one picture.
Usage: python3 resources/desktop/makeicons.py
"""

import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(RESOURCES, "tools"))
from pngfile import write_png  # noqa: E402  shared with makepictures.py
DUCK_BMP = os.path.join(RESOURCES, "pictures", "BITMAP_2.bmp")
ICONS = os.path.join(HERE, "icons", "hicolor")


def cmake_setting(name):
    """The words of `set(NAME ...)` in the top CMakeLists.txt, where the program's identity is
    defined once."""
    text = open(os.path.join(os.path.dirname(RESOURCES), "CMakeLists.txt"), encoding="utf-8").read()
    match = re.search(r"^set\(%s (.+)\)$" % name, text, re.M)
    assert match, "no set(%s ...) in CMakeLists.txt" % name
    return match.group(1).replace('"', "").split()


APP_ID = cmake_setting("DOPPLER_APP_ID")[0]
SIZES = tuple(int(size) for size in cmake_setting("DOPPLER_ICON_SIZES"))

# The drawing, in fractions of the icon's side; y grows downward as on the screen.
TILE_INSET = 0.04          # transparent margin around the tile
TILE_RADIUS = 0.18         # rounded corners
TILE_FILL = (0xFF, 0xFF, 0xFF)
TILE_EDGE = (0x78, 0x86, 0x94)
SOURCE_X, SOURCE_Y = 0.70, 0.66   # where the duck's beak is, as in the program
FRONT_SPACING = 0.105      # radius gained between two emissions (sound moves this far)
SPEED_RATIO = 0.5          # the source moves half as far: fronts crowd ahead, spread behind


def read_bmp8(path):
    """Reads an uncompressed 8-bit palettised BMP into rows of (r, g, b), top row first."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height = struct.unpack_from("<Iii", data, 14)
    bpp, = struct.unpack_from("<H", data, 28)
    colours, = struct.unpack_from("<I", data, 46)
    assert bpp == 8, "expected an 8-bit BMP"
    colours = colours or 256
    palette = [struct.unpack_from("<BBBB", data, 14 + header + 4 * i) for i in range(colours)]
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = (abs(height) - 1 - y) if height > 0 else y
        line = data[offset + src * stride: offset + src * stride + width]
        rows.append([(palette[i][2], palette[i][1], palette[i][0]) for i in line])
    return rows


def duck_sprite():
    """The bird cropped to its box, pure white made transparent: rows of (r, g, b, a)."""
    rows = read_bmp8(DUCK_BMP)
    white = (0xFF, 0xFF, 0xFF)
    ys = [y for y, row in enumerate(rows) if any(p != white for p in row)]
    xs = [x for x in range(len(rows[0])) if any(row[x] != white for row in rows)]
    return [[(0, 0, 0, 0) if p == white else p + (255,) for p in row[xs[0]:xs[-1] + 1]]
            for row in rows[ys[0]:ys[-1] + 1]]


def over(dst, src):
    """Porter-Duff 'source over' of two straight-alpha pixels with alpha in 0..1."""
    (dr, dg, db, da), (sr, sg, sb, sa) = dst, src
    a = sa + da * (1 - sa)
    if a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * sa + d * da * (1 - sa)) / a
    return (mix(sr, dr), mix(sg, dg), mix(sb, db), a)


def in_rounded_tile(x, y, inset, radius):
    lo, hi = inset, 1 - inset
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def duck_width(size):
    """Small icons give the duck more room, so it still reads as a bird."""
    return 0.56 if size <= 32 else 0.46


def render(size, duck, scale=1.0, background=None):
    """Each pixel averages SUB x SUB samples: smooth arcs and tile, and the duck's pixel art
    resampled by area, which keeps it crisp when enlarged and legible when shrunk. With a scale
    below 1 the drawing shrinks about the centre; with a background colour the icon is opaque
    (launchers that mask or round an icon themselves want both)."""
    sub = 8 if size <= 64 else 4
    px = 1.0 / size                      # one pixel in icon units
    edge = max(px, 1.0 / 128)            # tile border: one pixel, thicker on the big icons
    stroke = max(px, 1.0 / 64)           # wave-front pen
    duck_w = duck_width(size)
    duck_h = duck_w * len(duck) / len(duck[0])
    duck_x0, duck_y0 = SOURCE_X - duck_w, SOURCE_Y - duck_h / 2
    fronts = 3 if size <= 32 else 4
    centres = [(SOURCE_X - SPEED_RATIO * FRONT_SPACING * k, FRONT_SPACING * k)
               for k in range(1, fronts + 1)]

    def sample(x, y):
        if scale != 1.0:
            x, y = 0.5 + (x - 0.5) / scale, 0.5 + (y - 0.5) / scale
        pixel = (0.0, 0.0, 0.0, 0.0) if background is None else tuple(c / 255 for c in background) + (1.0,)
        if in_rounded_tile(x, y, TILE_INSET, TILE_RADIUS):
            inner = in_rounded_tile(x, y, TILE_INSET + edge, TILE_RADIUS - edge)
            rgb = TILE_FILL if inner else TILE_EDGE
            pixel = tuple(c / 255 for c in rgb) + (1.0,)
            if inner:
                # Upper halves only, as the program draws them.
                for cx, r in centres:
                    if y <= SOURCE_Y and abs(math.hypot(x - cx, y - SOURCE_Y) - r) <= stroke / 2:
                        pixel = (0.0, 0.0, 0.0, 1.0)
        u, v = (x - duck_x0) / duck_w, (y - duck_y0) / duck_h
        if 0 <= u < 1 and 0 <= v < 1:
            r, g, b, a = duck[int(v * len(duck))][int(u * len(duck[0]))]
            if a:
                pixel = over(pixel, (r / 255, g / 255, b / 255, 1.0))
        return pixel

    image = []
    for py in range(size):
        row = []
        for pxi in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(sub):
                for sx in range(sub):
                    r, g, b, a = sample((pxi + (sx + 0.5) / sub) / size, (py + (sy + 0.5) / sub) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (sub * sub)
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(255 * c / acc[3]) for c in acc[:3]) + (round(255 * a),))
        image.append(row)
    return image


def main():
    duck = duck_sprite()
    for size in SIZES:
        folder = os.path.join(ICONS, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, APP_ID + ".png"), render(size, duck))


if __name__ == "__main__":
    main()
