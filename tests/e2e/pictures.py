"""The measures that judge screenshots of the kaleidoscope: where its disc is, how much of it
shows sprites, whether it is mirror-symmetric, whether it changes, the backdrop, the red
outline of the single wedge. The renderer's geometry (camera, wedge radius, the wedge
table's angles) comes from the renderer itself (geometry.py), not typed in again here."""
import math

from cases import check, log, poll
from display import SCREEN
from geometry import disc_radius, wedge_angles

def disc_points(width, height, radius, step=2):
    """Sample points (x, y) of the left half of a disc about the picture's centre."""
    cx, cy = width / 2, height / 2
    points = []
    for y in range(0, height, step):
        for x in range(0, width // 2, step):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            if dx * dx + dy * dy <= radius * radius:
                points.append((x, y))
    return points


_screen_points = []


def screen_disc_points():
    """The sample points of the full-screen disc (the renderer's geometry is read once, when
    first needed: listing the cases needs no build)."""
    if not _screen_points:
        _screen_points.extend(disc_points(SCREEN[0], SCREEN[1], disc_radius(SCREEN[1]) * 0.95))
    return _screen_points


def luma(p):
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) // 1000


def content_fraction(image, points=None):
    """Share of points showing picture content: brighter than the dark backdrop."""
    points = points or screen_disc_points()
    bright = 0
    for x, y in points:
        if luma(image.pixel(x, y)) > 80 or luma(image.pixel(image.width - 1 - x, y)) > 80:
            bright += 1
    return bright / max(1, len(points))


def mirror_match(image, points=None, axis=None):
    """Among content points, the share whose mirror image across a vertical line (the
    picture's centre line unless given) has nearly the same colour. A pixel's mirror image
    may land one pixel off, so the closest of its 3 x 3 neighbours counts."""
    points = points or screen_disc_points()
    mirror = image.width - 1 if axis is None else 2 * axis
    content = matched = 0
    for x, y in points:
        a = image.pixel(x, y)
        mx = mirror - x
        if not 1 <= mx < image.width - 1 or not 1 <= y < image.height - 1:
            continue
        b = image.pixel(mx, y)
        if luma(a) <= 80 and luma(b) <= 80:
            continue
        content += 1
        best = min(max(abs(a[i] - n[i]) for i in range(3))
                   for n in (image.pixel(mx + dx, y + dy) for dx in (-1, 0, 1)
                             for dy in (-1, 0, 1)))
        if best <= 48:
            matched += 1
    return matched / max(1, content)


def changed_fraction(first, second, points=None):
    points = points or screen_disc_points()
    changed = 0
    for x, y in points:
        for px in (x, first.width - 1 - x):
            a, b = first.pixel(px, y), second.pixel(px, y)
            if max(abs(a[i] - b[i]) for i in range(3)) > 40:
                changed += 1
    return changed / max(1, 2 * len(points))


def backdrop_shown(image):
    """A frame is on screen: the backdrop's coloured lower edge has replaced the black."""
    row = image.height - 4
    blue = sum(image.pixel(x, row)[2] for x in range(0, image.width, 16))
    return blue / (image.width / 16) > 10


def is_red(p):
    """The wedge outline's pure red. Red and orange sprites (apples, cherries, an orange
    slice) come close to a looser red often enough to pass for an outline over a few
    screenshots; they never come this close."""
    return p[0] >= 200 and p[1] <= 30 and p[2] <= 30


def outline_score(images, angle):
    """Share of points along the outline of a wedge of this angle (apex at the centre,
    first edge straight down, radius 4 at distance 5.5) that are red in some screenshot.
    The screenshots are of one size: the screen's or a window's."""
    width, height = images[0].width, images[0].height
    radius = disc_radius(height)
    cx, cy = width / 2, height / 2
    apex = (cx, cy)
    start = (cx, cy + radius)
    end = (cx + radius * math.sin(math.radians(angle)),
           cy + radius * math.cos(math.radians(angle)))
    samples = []
    for a, b in ((apex, start), (apex, end), (start, end)):
        length = math.dist(a, b)
        for i in range(4, int(length) - 4, 3):
            t = i / length
            samples.append((round(a[0] + (b[0] - a[0]) * t), round(a[1] + (b[1] - a[1]) * t)))
    found = 0
    for x, y in samples:
        if any(is_red(image.pixel(x + dx, y + dy)) for image in images
               for dx in range(-2, 3) for dy in range(-2, 3)):
            found += 1
    return found / len(samples)


def symmetric_picture(session, timeout, threshold=0.9, least_content=0.03,
                      points=None):
    """The first screenshot within timeout seconds that shows a fair amount of sprite and
    is mirror-symmetric about the centre line. While the wedge angle morphs (two seconds
    now and then) the copies do not close the circle and no picture is symmetric, so one
    screenshot alone cannot be judged. Fails with the best match seen. points: where to
    look (the full-screen disc unless given)."""
    best = {"match": 0.0, "content": 0.0, "control": 0.0}

    def judge():
        image = session.screenshot()
        content = content_fraction(image, points)
        if content < least_content:
            return None
        match = mirror_match(image, points)
        if match > best["match"]:
            control = mirror_match(image, points, axis=image.width // 2 - 40)
            best.update(match=match, content=content, control=control)
        return image if match >= threshold else None

    image = poll(judge, timeout, 0.1)
    log(f"mirror match {best['match']:.3f} with content {best['content']:.3f} "
        f"(across a line 40 pixels aside: {best['control']:.3f})")
    check(image, f"no mirror-symmetric picture within {timeout} s (best {best['match']:.2f})")
    return image


def red_outline(session, timeout=30, unmirrored=False, points=None):
    """Waits, bounded, for the red outline of one unmirrored wedge and returns the last
    screenshot. Sprites drawn after the outline hide parts of it; they move on, the outline
    stays, so it is looked for over the last six screenshots. While the wedge angle morphs (two
    seconds now and then) it matches no angle of the table: the search goes on until it does.
    unmirrored: the last screenshot must also show no mirror images (judged at points: those
    of the screenshots' size)."""
    points = points or screen_disc_points()
    shots, best = [], [0.0, 0.0, 1.0]

    def outlined():
        shots.append(session.screenshot())
        del shots[:-6]
        if len(shots) < 6:
            return False
        score, angle = max((outline_score(shots, angle), angle) for angle in wedge_angles())
        symmetric = mirror_match(shots[-1], points) if unmirrored else 0.0
        if score > best[0]:
            best[:] = [score, angle, symmetric]
        return score >= 0.6 and symmetric < 0.7

    found = poll(outlined, timeout, 0.3)
    if unmirrored:
        log(f"outline of the {best[1]:.1f} degree wedge: {best[0]:.2f} red; "
            f"mirror match {best[2]:.2f}")
        check(found, f"no red wedge outline on an unmirrored picture within {timeout} s (best "
                     f"outline {best[0]:.2f}, its mirror match {best[2]:.2f})")
    else:
        log(f"outline of the {best[1]:.1f} degree wedge: {best[0]:.2f} red")
        check(found, f"no red wedge outline within {timeout} s (best {best[0]:.2f})")
    return shots[-1]


def picture_changes(session, first, timeout=5, points=None):
    """The picture moves: a screenshot that differs from first comes within timeout."""
    points = points or screen_disc_points()
    changed = poll(lambda: changed_fraction(first, session.screenshot(), points) >= 0.01,
                   timeout, 0.25)
    check(changed, f"the picture does not change within {timeout} s")
