"""What the end-to-end cases of prismora-wayland share: the session of one case (its
compositors, its programs, render_show's frames, a folder that goes with it), the bounded
waits for a picture that qualifies, and the checks of a program's end.

Pictures are judged as the browser's are (tests/web/frames.py): at least 99.5 % of the
pixels within one level of render_show's frame of the same size, seed, scene time and
mirrors, and with mirrors on no pinhole on a seam. Screenshots are taken until one
qualifies, within a bound: a busy machine may show an earlier frame for a while.
"""
import contextlib
import os
import shutil
import tempfile
import time

from compositors import Failure, Sway, Weston, check, poll
from frames import Frame, close_share, judge, render_show

SCREEN = (1280, 720)
SEED = 1766000123
STILL = 3.0  # seconds of scene time of the stills
PICTURE_TIMEOUT = 60


def log(message):
    print(message, flush=True)


class Session:
    def __init__(self, args):
        self.args = args
        self.folder = tempfile.mkdtemp(prefix="prismora-wayland-")
        self.stack = contextlib.ExitStack()
        self.references = {}

    def __enter__(self):
        return self

    def __exit__(self, *_):
        try:
            self.stack.close()
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)

    def sway(self, size=SCREEN):
        return self.stack.enter_context(Sway(size))

    def weston(self, size=SCREEN):
        return self.stack.enter_context(Weston(size))

    def start(self, compositor, *options, env=None, program=None):
        """prismora-wayland (or the program given) with these options, as a client of the
        compositor."""
        command = [os.path.abspath(program or self.args.program), *options]
        log(f"{compositor.name}: {os.path.basename(command[0])} {' '.join(options)}")
        return compositor.start(command, env=env)

    def reference(self, size, mirrors, seconds=STILL, seed=SEED):
        key = (tuple(size), mirrors, seconds, seed)
        if key not in self.references:
            self.references[key] = render_show(self.args.render_show, size, seed, seconds,
                                               mirrors, self.folder)
        return self.references[key]

    def save(self, frame, name):
        if self.args.artifacts:
            os.makedirs(self.args.artifacts, exist_ok=True)
            frame.save_png(os.path.join(self.args.artifacts, name))

    def expect_exit(self, program, timeout, what, status=0):
        """The program ends within timeout seconds, with this status (None: any): its status
        and how long it took."""
        started = time.monotonic()
        try:
            program.wait(timeout)
        except Exception:
            raise Failure(f"{what}: prismora-wayland did not end within {timeout} s: "
                          f"{program.output().strip()}")
        took = time.monotonic() - started
        check(status is None or program.returncode == status,
              f"{what}: prismora-wayland ended with status {program.returncode}, not {status}: "
              f"{program.output().strip()}")
        return program.returncode, took

    def expect_running(self, program, seconds, what):
        """The program keeps running over the next seconds."""
        deadline = time.monotonic() + seconds
        while True:
            check(program.poll() is None,
                  f"prismora-wayland ended ({program.returncode}) after {what}: "
                  f"{program.output().strip()}")
            if time.monotonic() >= deadline:
                return
            time.sleep(0.05)


def cropped(frame, box):
    """The part x, y, width, height of a frame."""
    x, y, width, height = box
    check(x + width <= frame.width and y + height <= frame.height,
          f"{box} lies outside the {frame.width} x {frame.height} screenshot")
    row = frame.width * 3
    rgb = b"".join(frame.rgb[(y + v) * row + x * 3:(y + v) * row + (x + width) * 3]
                   for v in range(height))
    return Frame(width, height, rgb)


def pasted(frame, part, at):
    """The frame with another frame laid over it at x, y."""
    x, y = at
    rgb = bytearray(frame.rgb)
    row = frame.width * 3
    for v in range(part.height):
        start = (y + v) * row + x * 3
        rgb[start:start + part.width * 3] = part.rgb[v * part.width * 3:(v + 1) * part.width * 3]
    return Frame(frame.width, frame.height, bytes(rgb))


def black_share(frame):
    """The share of pixels that are black, all three channels 0."""
    pixels = frame.width * frame.height
    return (pixels - sum(1 for i in range(0, len(frame.rgb), 3)
                         if frame.rgb[i] or frame.rgb[i + 1] or frame.rgb[i + 2])) / pixels


def shown(session, compositor, programs, what, qualifies, output=None,
          timeout=PICTURE_TIMEOUT):
    """Screenshots (of the output named, or of the whole screen) until qualifies(screenshot)
    gives (passed, report) with passed true, within timeout seconds, while every program
    runs; the last screenshot is saved when none qualified. Returns the one that did."""
    last = {}

    def attempt():
        for program in programs:
            check(program.poll() is None, f"{what}: prismora-wayland ended "
                                          f"({program.returncode}): {program.output().strip()}")
        last["shot"] = compositor.screenshot(output)
        passed, last["report"] = qualifies(last["shot"])
        return passed

    if not poll(attempt, timeout, 0.2):
        if "shot" in last:
            session.save(last["shot"], f"{what.replace(' ', '_')}.png")
        raise Failure(f"{what}: no screenshot qualified within {timeout} s; the last: "
                      f"{last.get('report')}")
    log(f"{what}: {last['report']}")
    return last["shot"]


def still_shown(session, compositor, programs, reference, mirrors, what, output=None,
                box=None):
    """A screenshot (of the output, of the box in it) that render_show's reference frame
    judges the same picture."""
    def qualifies(shot):
        frame = cropped(shot, box) if box else shot
        return judge(frame, reference, mirrors)
    return shown(session, compositor, programs, what, qualifies, output)


def composite_shown(session, compositor, programs, expected, what):
    """A screenshot whose every pixel but 0.5 % is within one level of the expected frame (a
    picture made of several of render_show's frames)."""
    def qualifies(shot):
        share, largest = close_share(shot, expected)
        return share >= 0.995, (f"{share * 100:.3f} % of pixels within 1 level (largest "
                                f"difference {largest})")
    return shown(session, compositor, programs, what, qualifies)
