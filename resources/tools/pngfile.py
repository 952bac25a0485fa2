"""Writes 8-bit RGBA PNG files with the Python 3 standard library alone (zlib), so the picture
scripts need no image library. Shared by resources/tools/makepictures.py and
resources/desktop/makeicons.py, whose committed outputs depend on these exact bytes.
"""

import struct
import zlib


def write_png(path, rgba):
    """rgba: rows of equal length, top row first, each pixel an (r, g, b, a) tuple of 0..255."""
    height, width = len(rgba), len(rgba[0])
    raw = b"".join(b"\0" + b"".join(bytes(px) for px in row) for row in rgba)

    def chunk(kind, payload):
        crc = zlib.crc32(kind + payload) & 0xFFFFFFFF
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", crc)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
