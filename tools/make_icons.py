#!/usr/bin/env python3
"""Draws the Prismora icon, a kaleidoscope star of coloured mirror wedges, and writes it as
resources/icons/prismora.ico: one 32 x 32 and one 16 x 16 image, 16 colours (4 bits per
pixel) each, with a transparency mask; with --web, the same star as the browser page's
installed icons, web/icon-192.png and web/icon-512.png (RGBA, transparent around the star).
Run from anywhere; the output is deterministic.

    python3 tools/make_icons.py [output.ico]
    python3 tools/make_icons.py --web
"""
import math
import os
import struct
import sys
import zlib

# The 16 colours of the standard Windows palette, in palette order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, PURPLE, WHITE = 0, 4, 5, 15
# Wedge colours around the star: each pair is a wedge and its mirror image, so neighbours
# across every mirror line match, as in the saver's picture.
WEDGE_COLOURS = [9, 11, 10, 14, 12, 13]  # red, yellow, lime, aqua, blue, fuchsia
WEDGES = 12
SUBSAMPLES = 4  # per axis, for the coverage of a pixel


def star_radius(angle):
    """Outer edge of the star: points on the mirror lines, notches between them."""
    wedge = 2 * math.pi / WEDGES
    phase = (angle % wedge) / wedge  # 0 at a mirror line, 0.5 in the middle of a wedge
    return 1.0 - 0.28 * math.sin(math.pi * phase)


def sample(x, y, size):
    """Palette index at a point of the unit square [-1, 1]^2 (y up), or None outside."""
    r = math.hypot(x, y)
    angle = math.atan2(y, x) + math.pi / 2  # mirror lines start straight up
    if r > star_radius(angle):
        return None
    pixel = 2.0 / size
    if r < max(0.16, 1.5 * pixel):
        return WHITE
    wedge = 2 * math.pi / WEDGES
    index = int((angle % (2 * math.pi)) // wedge)
    colour = WEDGE_COLOURS[(index // 2) % len(WEDGE_COLOURS)]
    # A dark rim one pixel wide, and at 32 px a band across the wedges, give the star depth.
    if r > star_radius(angle) - 1.1 * pixel:
        return NAVY
    if size >= 32 and 0.50 < r < 0.50 + 1.1 * pixel:
        return PURPLE
    return colour


def draw(size):
    """Rows top first: palette indices, None where the pixel is transparent."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            counts = {}
            outside = 0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    x = ((px + (sx + 0.5) / SUBSAMPLES) / size) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SUBSAMPLES) / size) * 2
                    value = sample(x * 1.02, y * 1.02, size)
                    if value is None:
                        outside += 1
                    else:
                        counts[value] = counts.get(value, 0) + 1
            if outside * 2 > SUBSAMPLES * SUBSAMPLES:
                row.append(None)
            else:
                row.append(max(sorted(counts), key=lambda k: counts[k]))
        rows.append(row)
    return rows


def bitmap(rows):
    """A 4-bit DIB with its AND mask, as an icon image stores it (bottom row first)."""
    size = len(rows)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, value in enumerate(row):
            index = BLACK if value is None else value
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if value is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def icon(sizes):
    images = [bitmap(draw(size)) for size in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def png(rows):
    """An RGBA PNG of the rows, transparent where a pixel is None."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for value in row:
            raw += bytes((0, 0, 0, 0)) if value is None else bytes(PALETTE[value]) + b"\xff"

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if sys.argv[1:] == ["--web"]:
        for size in (192, 512):
            with open(os.path.join(here, "..", "web", f"icon-{size}.png"), "wb") as f:
                f.write(png(draw(size)))
        return
    default = os.path.join(here, "..", "resources", "icons", "prismora.ico")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(icon([32, 16]))


if __name__ == "__main__":
    main()
