#!/usr/bin/env python3
"""Makes the duck bitmaps (resources/pictures/BITMAP_*.bmp) and the toolbar icons
(resources/icons/*.png). Its outputs are committed: rerun it after editing the art.

Plain Python 3 standard library only (PNG written by pngfile.py beside it), so anyone can
regenerate the pictures without installing an image library.
Usage: python3 resources/tools/makepictures.py
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)  # so it is found from any directory, even with python3 -P
from pngfile import write_png  # noqa: E402  shared with resources/desktop/makeicons.py
RESOURCES = os.path.dirname(HERE)
PICTURES = os.path.join(RESOURCES, "pictures")
ICONS = os.path.join(RESOURCES, "icons")

# --------------------------------------------------------------------------
# The duck: a right-facing mallard drake, one character per pixel.
# --------------------------------------------------------------------------

DUCK_COLOURS = {
    ".": (0xFF, 0xFF, 0xFF),  # background: must stay pure white
    "K": (0x1A, 0x1A, 0x1A),  # outline, tail curl
    "E": (0x00, 0x00, 0x00),  # eye
    "G": (0x0E, 0x5C, 0x2A),  # head, dark iridescent green
    "g": (0x2F, 0x9E, 0x4C),  # head sheen, so the green reads as glossy
    "W": (0xF4, 0xF4, 0xF4),  # neck ring (not pure white: must not vanish into the background)
    "B": (0x8B, 0x45, 0x1E),  # chestnut breast
    "b": (0x6A, 0x32, 0x16),  # breast shadow
    "S": (0xB9, 0xB0, 0xA2),  # grey-brown flank
    "s": (0x8E, 0x82, 0x72),  # wing, darker grey-brown
    "D": (0x3A, 0x34, 0x30),  # dark rump and tail
    "P": (0x3A, 0x4F, 0xC0),  # blue wing patch
    "w": (0xE2, 0xE0, 0xDA),  # pale tail feathers / patch edging
    "Y": (0xF2, 0xC0, 0x1E),  # beak, yellow
    "y": (0xD9, 0x8A, 0x10),  # beak underside and legs, darker orange
    "O": (0xF0, 0x84, 0x1A),  # feet
}

# Pose 1: 32 x 19, placed at x 3, y 7 in a 38 x 38 bitmap.
DUCK_1 = [
    ".....................KKKK.......",
    "...................KKggGGKK.....",
    "..................KGgggGGGGK....",
    "..................KGggGGGGEGK...",
    "..................KGgGGGGGGGKKK.",
    "..................KGGGGGGGGKYYYK",
    "....KK.............KGGGGGGKyyyyK",
    "...K................KGGGGGKKKKK.",
    "...KKKKKKKKKKKKKKKKKWWWWWWK.....",
    "..KDDDssssssssssssssBBBBBBBK....",
    "KKDDDsssssssssssssssBBBBBBBBK...",
    "KwwDDsssPPPwssssSSSBBBBBBBBBK...",
    ".KwwDSssssssSSSSSSSBBBBBBBBBK...",
    "..KKDSSSSSSSSSSSSSSSBBBBBBBbK...",
    "...KSSSSSSSSSSSSSSSSSbBBBbK.....",
    "....KSSSSSSSSSSSSSSSSSSbbK......",
    ".....KKKKKKKKKKKKKKKKKKKK.......",
    "...........yO......yO...........",
    "...........OOOO....OOOO.........",
]

# Pose 2: 35 x 19, placed at x 3, y 9 in a 39 x 39 bitmap.
DUCK_2 = [
    "........................KKKK.......",
    "......................KKggGGKK.....",
    ".....................KGgggGGGGK....",
    ".....................KGggGGGGEGK...",
    ".....................KGgGGGGGGGKKK.",
    ".....................KGGGGGGGGKYYYK",
    ".....KK...............KGGGGGGKyyyyK",
    "....K................KGGGGGGKKKKK..",
    "....KKKKKKKKKKKKKKKKKWWWWWWWK......",
    "...KDDDsssssssssssssssBBBBBBBBK....",
    ".KKDDDssssssssssssssssBBBBBBBBBK...",
    "KwwwDDsssPPPwsssssSSSBBBBBBBBBBK...",
    ".KKwwDSssssssSSSSSSSSBBBBBBBBBK....",
    "...KKDSSSSSSSSSSSSSSSSBBBBBBBbK....",
    "....KSSSSSSSSSSSSSSSSSSbBBBbK......",
    ".....KSSSSSSSSSSSSSSSSSSSbbK.......",
    "......KKKKKKKKKKKKKKKKKKKKK........",
    "........yO............yO...........",
    "......OOO.............OOOO.........",
]


def check_grid(name, grid, width, height):
    assert len(grid) == height, "%s: %d rows, want %d" % (name, len(grid), height)
    for i, row in enumerate(grid):
        assert len(row) == width, "%s row %d: %d columns, want %d" % (name, i, len(row), width)
        for ch in row:
            assert ch in DUCK_COLOURS, "%s row %d: unknown colour %r" % (name, i, ch)
    # The program relies on where the bird sits in its bitmap, so it must fill its box.
    assert grid[0].strip(".") and grid[-1].strip("."), name + ": top or bottom row empty"
    assert any(r[0] != "." for r in grid) and any(r[-1] != "." for r in grid), name + ": side column empty"


def write_bmp8(path, size, grid, left, top):
    """Writes an 8-bit palettised, uncompressed, bottom-up Windows BMP."""
    palette_keys = sorted(DUCK_COLOURS)
    palette_keys.remove(".")
    palette_keys.insert(0, ".")  # index 0 is the white background
    index = {k: i for i, k in enumerate(palette_keys)}
    palette = [DUCK_COLOURS[k] for k in palette_keys] + [(0, 0, 0)] * (256 - len(palette_keys))

    pixels = [[0] * size for _ in range(size)]
    for y, row in enumerate(grid):
        for x, ch in enumerate(row):
            pixels[top + y][left + x] = index[ch]

    stride = (size + 3) & ~3
    rows = b"".join(bytes(pixels[y]) + b"\0" * (stride - size) for y in reversed(range(size)))
    offset = 14 + 40 + 256 * 4
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    with open(path, "wb") as f:
        f.write(file_header + info_header + pal + rows)


# --------------------------------------------------------------------------
# Anti-aliased shape rendering for the icons.
# --------------------------------------------------------------------------

SUB = 4  # supersamples per pixel side: 16 samples give the coverage of each pixel


def coverage(size, inside):
    """Fraction of each pixel whose sample points satisfy inside(x, y), x and y in pixels."""
    out = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    if inside(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB):
                        hits += 1
            row.append(hits / (SUB * SUB))
        out.append(row)
    return out


def in_triangle(a, b, c):
    def inside(x, y):
        def side(p, q):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        d1, d2, d3 = side(a, b), side(b, c), side(c, a)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    return inside


def in_rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def scaled(shape_in_16, size):
    """Shapes are designed on a 16-unit grid so the 16 px icons land on whole pixels."""
    k = size / 16.0
    return lambda x, y: shape_in_16(x / k, y / k)


def black_icon(size, shape_in_16):
    cov = coverage(size, scaled(shape_in_16, size))
    return [[(0, 0, 0, round(255 * c)) for c in row] for row in cov]


# The shapes use whole 16-grid units so that straight edges stay crisp at 16 px.

def play_shape():
    # Shifted right of centre so the triangle's visual weight sits in the middle.
    return in_triangle((4, 2), (4, 14), (14, 8))


def pause_shape():
    return union(in_rect(4, 3, 7, 13), in_rect(9, 3, 12, 13))


def stepforward_shape():
    return union(in_triangle((2, 4), (2, 12), (7, 8)),
                 in_triangle((7, 4), (7, 12), (12, 8)),
                 in_rect(12, 4, 14, 12))


def backtostart_shape():
    return union(in_rect(2, 4, 4, 12),
                 in_triangle((9, 4), (9, 12), (4, 8)),
                 in_triangle((14, 4), (14, 12), (9, 8)))


# At 16 px a computed gear blurs its diagonal teeth, so the small one is drawn by hand.
GEAR_COLOURS = {
    ".": (0, 0, 0, 0),
    "K": (0x4A, 0x4A, 0x4A, 0xFF),  # outline
    "L": (0xD0, 0xD0, 0xD0, 0xFF),  # highlight, light from the upper left
    "M": (0x90, 0x90, 0x90, 0xFF),  # body
    "D": (0x74, 0x74, 0x74, 0xFF),  # shade, lower right
}

GEAR_16 = [
    "......KKKK......",
    "..KK..KLLK..KK..",
    ".KLLKKLLLMKKMMK.",
    ".KLLLLLLMMMMMMK.",
    "..KLLLLMMMMMMK..",
    "KKKLLLKKKKMMMKKK",
    "KLLLLKK..KKMMMMK",
    "KLLLMK....KMMMMK",
    "KLLMMK....KMMMDK",
    "KLMMMKK..KKMMDDK",
    "KKKMMMKKKKMMDKKK",
    "..KMMMMMMMMDDK..",
    ".KMMMMMMMMDDDDK.",
    ".KMMKKMMMDKKDDK.",
    "..KK..KMDK..KK..",
    "......KKKK......",
]


def gear_icon(size):
    """A grey gear: darker outline, lighter upper-left, a hole in the middle."""
    k = size / 16.0
    cx = cy = size / 2.0
    teeth = 8
    r_out, r_root, r_hole = 7.5 * k, 5.5 * k, 2.25 * k
    half_tooth = 1.5 * k
    rim = 1.0 if size <= 16 else 1.5  # outline width in pixels

    def gear(shrink):
        def inside(x, y):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            if r < r_hole + shrink:
                return False
            if r <= r_root - shrink:
                return True
            # Distance along and across the nearest tooth's axis.
            step = 2 * math.pi / teeth
            a = math.atan2(dy, dx)
            d = a - round(a / step) * step
            along, across = r * math.cos(d), abs(r * math.sin(d))
            return along <= r_out - shrink and across <= half_tooth - shrink
        return inside

    outer = coverage(size, gear(0.0))
    inner = coverage(size, gear(rim))
    dark, mid, light = (0x4A, 0x4A, 0x4A), (0x90, 0x90, 0x90), (0xD0, 0xD0, 0xD0)
    img = []
    for py in range(size):
        row = []
        for px in range(size):
            a = outer[py][px]
            if a == 0:
                row.append((0, 0, 0, 0))
                continue
            # Light falls from the upper left.
            t = ((cx - (px + 0.5)) + (cy - (py + 0.5))) / (r_out * 1.4)
            t = max(0.0, min(1.0, 0.5 + t))
            lift = max(0.0, t * 2 - 1)  # only the upper-left half gets lighter
            body = tuple(m + (l - m) * lift for m, l in zip(mid, light))
            i = min(inner[py][px], a)
            c = tuple(round((bb * i + dd * (a - i)) / a) for bb, dd in zip(body, dark))
            row.append(c + (round(255 * a),))
        img.append(row)
    return img


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)

    check_grid("DUCK_1", DUCK_1, 32, 19)
    check_grid("DUCK_2", DUCK_2, 35, 19)
    write_bmp8(os.path.join(PICTURES, "BITMAP_1.bmp"), 38, DUCK_1, 3, 7)
    write_bmp8(os.path.join(PICTURES, "BITMAP_2.bmp"), 39, DUCK_2, 3, 9)

    shapes = {
        "play": play_shape(),
        "pause": pause_shape(),
        "stepforward": stepforward_shape(),
        "backtostart": backtostart_shape(),
    }
    for name, shape in shapes.items():
        for size, suffix in ((16, ""), (32, "@2x")):
            write_png(os.path.join(ICONS, name + suffix + ".png"), black_icon(size, shape))
    write_png(os.path.join(ICONS, "options.png"), [[GEAR_COLOURS[c] for c in row] for row in GEAR_16])
    write_png(os.path.join(ICONS, "options@2x.png"), gear_icon(32))


if __name__ == "__main__":
    main()
