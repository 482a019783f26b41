"""Frames of the show set beside render_show's: the measures the browser cases and the
native GLES 2 cases judge them by.

A frame passes when at least 99.5 % of its pixels are within one level of render_show's in
every channel, and no pixel on a seam (the line where two copies of the wedge meet) is
darker than its neighbours on both sides of the seam by more than 8 levels of brightness:
the pinholes that clipping with a per-pixel test, instead of exact geometry, leaves there,
where neither copy covers the pixel and the dark backdrop shows. Two mirrored copies can
also meet in a dark notch of their own (a sprite's edge running into the seam), so a dip
counts as a pinhole only where it is more than 8 levels darker than anything render_show's
frame shows at that pixel and around it: a pinhole shows what lies beneath the copies
(backdrop, or a lower sprite), not a pixel's worth of rounding at a sprite's edge.
"""
import math
import os
import random
import re
import subprocess

LEAST_CLOSE_SHARE = 0.995
PINHOLE_LEVELS = 8

# The frames a run draws at random: sizes from 800 x 600 up to 1920 x 1080 (any width and
# height between, odd ones too), any seed, scene times in 10 ms steps up to 40 s (the reference
# renderer draws every step before the time, so a later time costs more of the test's run),
# mirrors mostly on. A run takes a seed of its own unless PRISMORA_FRAMES_SEED gives one, and
# prints it, so that a failing frame can be drawn again.
SMALLEST_SAMPLED = (800, 600)
LARGEST_SAMPLED = (1920, 1080)
LATEST_SAMPLED_SECONDS = 40.0


class Sample:
    def __init__(self, size, seed, seconds, mirrors):
        self.size, self.seed, self.seconds, self.mirrors = size, seed, seconds, mirrors

    def __str__(self):
        return (f"{self.size[0]}x{self.size[1]} seed {self.seed} at {self.seconds:g} s, "
                f"mirrors {self.mirrors}")


def sampling_seed():
    named = os.environ.get("PRISMORA_FRAMES_SEED")
    return int(named) if named else random.SystemRandom().randrange(1 << 32)


def sampled_frames(seed, count):
    """count frames drawn by random.Random(seed): the same frames for the same seed."""
    draw = random.Random(seed)
    samples = []
    for _ in range(count):
        size = (draw.randint(SMALLEST_SAMPLED[0], LARGEST_SAMPLED[0]),
                draw.randint(SMALLEST_SAMPLED[1], LARGEST_SAMPLED[1]))
        frame_seed = draw.randrange(1 << 31)
        seconds = draw.randint(1, int(LATEST_SAMPLED_SECONDS * 100)) / 100
        mirrors = "on" if draw.random() < 0.75 else "off"
        samples.append(Sample(size, frame_seed, seconds, mirrors))
    return samples


class Frame:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def luma(self, x, y):
        i = (y * self.width + x) * 3
        rgb = self.rgb
        return (rgb[i] * 299 + rgb[i + 1] * 587 + rgb[i + 2] * 114) / 1000

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", path], input=self.rgb, check=True)


def read_png(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True, timeout=60).stdout.split()
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True, timeout=60).stdout
    return Frame(int(size[0]), int(size[1]), rgb)


class Reference:
    """render_show's frame of a size, seed, scene time and mirrors setting, with the wedge it
    was drawn with."""

    def __init__(self, frame, angle, segments):
        self.frame, self.angle, self.segments = frame, angle, segments


def render_show(program, size, seed, seconds, mirrors, folder):
    prefix = f"render_show_{size[0]}x{size[1]}_{seed}_{int(round(seconds * 1000))}ms_{mirrors}"
    result = subprocess.run(
        [program, "--size", f"{size[0]}x{size[1]}", "--seed", str(seed), "--times",
         f"{seconds:g}", "--mirrors", mirrors, "--out", folder, "--prefix", prefix],
        capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        raise RuntimeError(f"render_show failed: {result.stderr.strip()}")
    wedge = re.search(r"wedge ([0-9.]+) degrees, (-?\d+) segments", result.stdout)
    if not wedge:
        raise RuntimeError(f"render_show names no wedge: {result.stdout.strip()}")
    frame = read_png(os.path.join(folder, prefix + ".png"))
    return Reference(frame, float(wedge.group(1)), int(wedge.group(2)))


def close_share(a, b):
    """The share of pixels within one level of each other in every channel, and the largest
    difference of any channel."""
    if (a.width, a.height) != (b.width, b.height):
        return 0.0, 255
    pa, pb = a.rgb, b.rgb
    far = 0
    largest = 0
    for i in range(0, len(pa), 3):
        d = max(abs(pa[i] - pb[i]), abs(pa[i + 1] - pb[i + 1]), abs(pa[i + 2] - pb[i + 2]))
        if d > 1:
            far += 1
            if d > largest:
                largest = d
    return 1 - far / (a.width * a.height), largest


def seam_directions(angle, segments):
    """Screen directions (dx, dy, y downwards) of the lines where the wedge's copies meet:
    every multiple of the angle from the wedge's first edge, which points straight down."""
    count = segments if segments % 2 == 0 else segments + 1
    directions = []
    for k in range(count):
        a = math.radians(270.0 + k * angle)
        directions.append((math.cos(a), -math.sin(a)))
    return directions


def darkest_around(frame, x, y):
    return min(frame.luma(u, v) for u in range(max(0, x - 1), min(frame.width, x + 2))
               for v in range(max(0, y - 1), min(frame.height, y + 2)))


def pinholes(frame, reference, step=0.5):
    """Pixels on a seam that are more than 8 levels darker than the pixels next to them on
    both sides of the seam, and than anything render_show's frame shows around them: (x, y)
    each."""
    cx, cy = frame.width / 2, frame.height / 2
    reach = math.hypot(cx, cy)
    found = set()
    for dx, dy in seam_directions(reference.angle, reference.segments):
        r = 3.0
        while r < reach:
            px, py = cx + dx * r, cy + dy * r
            r += step
            x, y = int(px), int(py)
            ax, ay = int(px - dy), int(py + dx)  # one pixel to either side of the seam
            bx, by = int(px + dy), int(py - dx)
            if not all(0 <= u < frame.width and 0 <= v < frame.height
                       for u, v in ((x, y), (ax, ay), (bx, by))):
                continue
            here = frame.luma(x, y)
            if (frame.luma(ax, ay) - here > PINHOLE_LEVELS and
                    frame.luma(bx, by) - here > PINHOLE_LEVELS and
                    darkest_around(reference.frame, x, y) - here > PINHOLE_LEVELS):
                found.add((x, y))
    return sorted(found)


def judge(frame, reference, mirrors):
    """(passed, report): the frame against render_show's."""
    share, largest = close_share(frame, reference.frame)
    holes = pinholes(frame, reference) if mirrors == "on" else []
    report = (f"{share * 100:.3f} % of pixels within 1 level (largest difference {largest}); "
              f"{len(holes)} pinholes on the seams")
    if holes:
        report += f", the first at {holes[:5]}"
    return share >= LEAST_CLOSE_SHARE and not holes, report
