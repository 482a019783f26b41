#!/usr/bin/env python3
"""Checks the atlas JPEG pair: the JPEG form the texture loader expects, the 8 x 4 grid of
128-texel cells, black borders around every cell and a mask that lines up with the colour.

  check_atlas.py [--lossless COLOUR.ppm MASK.pgm] ATLAS_RGB.jpg ATLAS_MASK.jpg

With --lossless, the pictures as they were before JPEG compression are checked too: every
subject inside its cell's margin, the colour black wherever the mask is, no two photograph
tiles alike. Exits with status 1 and a list of faults when any check fails.
"""

import argparse
import subprocess
import sys

WIDTH, HEIGHT, CELL, COLUMNS, ROWS = 1024, 512, 128, 8, 4
PHOTO_CELLS = 24
MARGIN = 3  # texels at each cell edge that must stay black before compression
RGB_LIMIT, MASK_LIMIT = 400 * 1024, 100 * 1024

faults = []


def fault(text):
    faults.append(text)


# --- JPEG structure -----------------------------------------------------------------------


def segments(data, name):
    """Returns the marker segments from SOI up to and including SOS, and the scan data."""
    if data[:2] != b"\xff\xd8":
        fault(f"{name}: does not start with SOI")
        return [], b""
    pos, found = 2, []
    while pos + 4 <= len(data):
        if data[pos] != 0xFF:
            fault(f"{name}: no marker at byte {pos}")
            return found, b""
        marker = data[pos + 1]
        if marker == 0xFF:  # fill byte
            pos += 1
            continue
        length = int.from_bytes(data[pos + 2:pos + 4], "big")
        found.append((marker, data[pos + 4:pos + 2 + length]))
        pos += 2 + length
        if marker == 0xDA:
            return found, data[pos:]
    fault(f"{name}: no start-of-scan marker")
    return found, b""


def check_jpeg(path, components, limit):
    name = path
    with open(path, "rb") as f:
        data = f.read()
    if len(data) > limit:
        fault(f"{name}: {len(data)} bytes, more than {limit}")
    found, scan = segments(data, name)
    if not found:
        return
    marker, body = found[0]
    if marker != 0xE0 or body[:5] != b"JFIF\0":
        fault(f"{name}: first segment is not a JFIF APP0")
    elif body[5:7] != b"\x01\x01":
        fault(f"{name}: JFIF version {body[5]}.{body[6]:02d}, not 1.01")
    frames = [(m, b) for m, b in found if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC)]
    if any(m == 0xCC for m, _ in found):
        fault(f"{name}: arithmetic coding conditioning table (DAC) present")
    if not any(m == 0xC4 for m, _ in found):
        fault(f"{name}: no Huffman table")
    if not any(m == 0xDB for m, _ in found):
        fault(f"{name}: no quantisation table")
    if len(frames) != 1 or frames[0][0] != 0xC0:
        fault(f"{name}: frame markers {[hex(m) for m, _ in frames]}, want one baseline SOF0")
        return
    sof = frames[0][1]
    precision, height, width, count = sof[0], int.from_bytes(sof[1:3], "big"), \
        int.from_bytes(sof[3:5], "big"), sof[5]
    if (precision, width, height, count) != (8, WIDTH, HEIGHT, components):
        fault(f"{name}: {precision}-bit {width} x {height}, {count} components; "
              f"want 8-bit {WIDTH} x {HEIGHT}, {components}")
        return
    sampling = [(sof[6 + 3 * i + 1] >> 4, sof[6 + 3 * i + 1] & 15) for i in range(count)]
    want = [(2, 2), (1, 1), (1, 1)] if components == 3 else [(1, 1)]
    if sampling != want:
        fault(f"{name}: sampling factors {sampling}, want {want}")
    sos = found[-1][1]
    ns, rest = sos[0], sos[1 + 2 * sos[0]:]
    if ns != components or tuple(rest[:3]) != (0, 63, 0):
        fault(f"{name}: the scan is not one sequential scan of all components")
    # The scan runs to the end of the file; FF bytes in it are stuffed (FF00) or restart
    # markers (FFD0 to FFD7), so the first other marker must be the EOI at the very end.
    i = scan.find(b"\xff")
    while i != -1 and i + 1 < len(scan):
        nxt = scan[i + 1]
        if nxt not in (0x00,) and not 0xD0 <= nxt <= 0xD7:
            if nxt != 0xD9 or i + 2 != len(scan):
                fault(f"{name}: marker FF{nxt:02X} inside or after the scan, "
                      f"{len(scan) - i} bytes before the end")
            return
        i = scan.find(b"\xff", i + 2)
    fault(f"{name}: does not end with an EOI marker")


# --- Pixels -------------------------------------------------------------------------------


def read_pnm(data, name):
    """Parses a binary PGM (P5) or PPM (P6) with maximum value 255."""
    tokens, pos = [], 0
    while len(tokens) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        tokens.append(data[start:pos])
    magic, width, height, maxval = tokens[0], int(tokens[1]), int(tokens[2]), int(tokens[3])
    channels = {b"P5": 1, b"P6": 3}.get(magic)
    if channels is None or maxval != 255:
        sys.exit(f"check_atlas: {name}: not an 8-bit binary PGM or PPM")
    pixels = data[pos + 1:pos + 1 + width * height * channels]
    if (width, height) != (WIDTH, HEIGHT) or len(pixels) != WIDTH * HEIGHT * channels:
        fault(f"{name}: {width} x {height}, want {WIDTH} x {HEIGHT}")
        return None
    return pixels if channels == 1 else luminance(pixels)


def luminance(rgb):
    return bytes((rgb[i] * 77 + rgb[i + 1] * 150 + rgb[i + 2] * 29) >> 8 for i in range(0, len(rgb), 3))


def decode(path):
    result = subprocess.run(["djpeg", "-pnm", path], check=True, capture_output=True)
    return read_pnm(result.stdout, path)


def cell_rows(image, c):
    """The 128 rows of cell c, each a bytes object of 128 samples."""
    x0, y0 = (c % COLUMNS) * CELL, (c // COLUMNS) * CELL
    return [image[(y0 + y) * WIDTH + x0:(y0 + y) * WIDTH + x0 + CELL] for y in range(CELL)]


def ring(rows, k):
    """Samples on the square ring k texels in from the cell's edge."""
    n = CELL - 1 - k
    return rows[k][k:n + 1] + rows[n][k:n + 1] + bytes(rows[y][k] for y in range(k, n + 1)) + \
        bytes(rows[y][n] for y in range(k, n + 1))


def check_decoded(rgb_path, mask_path):
    colour, mask = decode(rgb_path), decode(mask_path)
    if colour is None or mask is None:
        return
    for c in range(COLUMNS * ROWS):
        m, col = cell_rows(mask, c), cell_rows(colour, c)
        # Texels 0 and 127 are never sampled, 1 and 126 are the sampled window's edge: both
        # must be black but for the faint ringing of the compression.
        for k, limit in ((0, 6), (1, 10)):
            worst = max(ring(m, k))
            if worst > limit:
                fault(f"cell {c}: mask ring {k} reaches {worst} (limit {limit})")
        solid = sum(v >= 128 for row in m for v in row) / CELL ** 2
        if solid < 0.06:
            fault(f"cell {c}: only {solid:.1%} of the mask is white")
        lit = [v for row_m, row_c in zip(m, col) for mv, v in zip(row_m, row_c) if mv >= 250]
        if lit and sum(lit) / len(lit) < 25:
            fault(f"cell {c}: the colour under the white mask is black (mask and colour apart?)")
    dark = [cv for mv, cv in zip(mask, colour) if mv <= 8]
    if dark and sum(dark) / len(dark) > 3:
        fault(f"colour is not black outside the mask (mean {sum(dark) / len(dark):.1f})")
    grey = sum(32 < v < 224 for v in mask) / len(mask)
    if grey > 0.04:
        fault(f"mask is not clean: {grey:.1%} of it is neither near black nor near white")


def check_lossless(ppm_path, pgm_path):
    with open(ppm_path, "rb") as f:
        colour = read_pnm(f.read(), ppm_path)
    with open(pgm_path, "rb") as f:
        mask = read_pnm(f.read(), pgm_path)
    if colour is None or mask is None:
        return
    for c in range(COLUMNS * ROWS):
        m = cell_rows(mask, c)
        ys = [y for y in range(CELL) if any(m[y])]
        xs = [x for x in range(CELL) if any(row[x] for row in m)]
        if not ys:
            fault(f"cell {c}: empty mask")
            continue
        box = (min(xs), min(ys), max(xs), max(ys))
        if box[0] < MARGIN or box[1] < MARGIN or box[2] > CELL - 1 - MARGIN or box[3] > CELL - 1 - MARGIN:
            fault(f"cell {c}: subject spans texels x {box[0]}..{box[2]}, y {box[1]}..{box[3]}, "
                  f"outside {MARGIN}..{CELL - 1 - MARGIN}")
    leaks = sum(1 for mv, cv in zip(mask, colour) if mv == 0 and cv != 0)
    if leaks:
        fault(f"colour is not black at {leaks} texels where the mask is black")
    # Alike means the same outline and the same picture: a mean difference, on the 0 to
    # 255 scale, of under 12 in both.
    cells = [(b"".join(cell_rows(mask, c)), b"".join(cell_rows(colour, c))) for c in range(PHOTO_CELLS)]
    for a in range(PHOTO_CELLS):
        for b in range(a + 1, PHOTO_CELLS):
            diffs = [sum(abs(p - q) for p, q in zip(cells[a][k], cells[b][k])) / CELL ** 2 for k in (0, 1)]
            if max(diffs) < 12:
                fault(f"cells {a} and {b} look alike (differences {diffs[0]:.1f}, {diffs[1]:.1f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lossless", nargs=2, metavar=("COLOUR_PPM", "MASK_PGM"))
    parser.add_argument("rgb")
    parser.add_argument("mask")
    args = parser.parse_args()
    check_jpeg(args.rgb, 3, RGB_LIMIT)
    check_jpeg(args.mask, 1, MASK_LIMIT)
    if not faults:
        check_decoded(args.rgb, args.mask)
    if args.lossless:
        check_lossless(*args.lossless)
    if faults:
        print("check_atlas: FAILED", file=sys.stderr)
        for text in faults:
            print("  " + text, file=sys.stderr)
        return 1
    print("check_atlas: JPEG form, grid, borders and mask all good")
    return 0


if __name__ == "__main__":
    sys.exit(main())
