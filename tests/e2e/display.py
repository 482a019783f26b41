"""The X side of the end-to-end tests: a virtual X server of its own (Xvfb) and the
screenshots taken of it. Every X server the tests, the benchmarks and tools/run.sh start is
started here, by Xvfb below (tools/run.sh through the command line at the end of this file).
The one retrying screenshot path is here too: xwd fails when a window goes while it looks,
and is then asked again, a few times.

    display.py [--screen WxH]... [--depth N] [--separate-screens] -- COMMAND [ARGUMENT...]

runs COMMAND with $DISPLAY naming a new Xvfb (one 1280 x 720 screen unless told), ends the
server when COMMAND has ended and exits with COMMAND's status."""
import argparse
import contextlib
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

from cases import Failure, check, stop_process

# The primary screen of every session unless a case asks for another.
SCREEN = (1280, 720)


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", path], input=self.rgb, check=False)


def read_ppm(data):
    """A binary PPM (P6, 8 bits) as an Image."""
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    check(fields[0] == b"P6" and fields[3] == b"255", "the screenshot is no 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    rgb = data[position + 1:position + 1 + width * height * 3]
    check(len(rgb) == width * height * 3, "the screenshot is cut short")
    return Image(width, height, rgb)


def screenshot(display, window=None, attempts=5):
    """A window of the display (an X id), or the whole root. xwd looks at every window to find
    the visuals on the screen, and fails (BadWindow) when one of them is destroyed meanwhile:
    such an attempt is made again, a few times."""
    target = ["-id", str(window)] if window else ["-root"]
    for _ in range(attempts):
        xwd = subprocess.run(["xwd", "-silent", "-display", display, *target],
                             capture_output=True, timeout=30)
        error = xwd.stderr.decode(errors="replace").strip()
        if xwd.returncode == 0:
            ppm = subprocess.run(["convert", "xwd:-", "-depth", "8", "ppm:-"],
                                 input=xwd.stdout, capture_output=True, timeout=30).stdout
            return read_ppm(ppm)
    raise Failure(f"no screenshot in {attempts} attempts: xwd exited with "
                  f"{xwd.returncode} ({error or 'no message'})")


def root_screenshot(display, width, height, attempts=5):
    """The whole root window, every screen's area (width x height)."""
    image = screenshot(display, None, attempts)
    check((image.width, image.height) == (width, height),
          f"the root's screenshot is {image.width} x {image.height}, not {width} x {height}")
    return image


def cropped(image, size):
    """The top-left size of the image (the primary screen's area of the root)."""
    if (image.width, image.height) == tuple(size):
        return image
    width, height = size
    row = image.width * 3
    rgb = b"".join(image.rgb[y * row:y * row + width * 3] for y in range(height))
    return Image(width, height, rgb)


class Xvfb:
    """A virtual X server on a display number it picks itself (-displayfd with no number),
    so two servers started at once never compete for one. It reports the number once it
    takes connections, which is waited for (timeout seconds at most). screen: the first
    screen's size; more_screens: further screens beside it, joined into one by Xinerama (this
    Xvfb puts them all at the origin); xinerama=False keeps them apart, each a screen of its
    own (":N.1"); depth: the screens' depth; white_root: a white root window in place of the
    black one, so that what no window covers shows; glx=False: a server without GLX.
    stop() ends it (a with block does too)."""

    def __init__(self, screen, glx=True, timeout=20, more_screens=(), white_root=False,
                 depth=24, xinerama=True):
        self.log = tempfile.TemporaryFile()
        self.display = None
        self.own_files = {}
        read_end, write_end = os.pipe()
        command = ["Xvfb", "-displayfd", str(write_end)]
        for number, size in enumerate((screen, *more_screens)):
            command += ["-screen", str(number), f"{size[0]}x{size[1]}x{depth}"]
        if more_screens and xinerama:
            command.append("+xinerama")
        if white_root:
            command.append("-wr")
        command += ["-nolisten", "tcp", "-noreset"]
        if not glx:
            command += ["-extension", "GLX"]
        self.process = subprocess.Popen(command, pass_fds=(write_end,),
                                        stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        # The read end stays open while the server runs: a write into a closed pipe is
        # fatal to it ("Cannot write display number to fd").
        self.pipe = read_end
        try:
            number = self.reported_number(timeout)
            check(number.isdigit(), f"Xvfb did not report a display within {timeout} s: "
                                    f"{self.output()}")
            self.display = f":{number}"
            self.own_files = self.files_of_the_server(number)
        except BaseException:
            self.stop()
            raise

    @staticmethod
    def files_of_the_server(number):
        """The server's lock file and socket (each by its inode), as they are now."""
        found = {}
        for path in (f"/tmp/.X{number}-lock", f"/tmp/.X11-unix/X{number}"):
            try:
                found[path] = os.stat(path).st_ino
            except OSError:
                pass
        return found

    def reported_number(self, timeout):
        reported = b""
        deadline = time.monotonic() + timeout
        while not reported.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([self.pipe], [], [], deadline - time.monotonic())
            if not ready:
                break
            chunk = os.read(self.pipe, 64)
            if not chunk:
                break
            reported += chunk
        return reported.decode().strip()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]

    def stop(self):
        """Ends the server (SIGTERM, then SIGKILL after a grace) and, when it was killed,
        the lock file and socket it could not remove itself."""
        if self.log.closed:
            return
        stop_process(self.process)
        if self.display:
            for path, inode in self.files_of_the_server(self.display[1:]).items():
                # Only the file made at the start, never another server's that has the
                # number by now.
                if self.own_files.get(path) == inode:
                    with contextlib.suppress(FileNotFoundError):
                        os.remove(path)
        if self.pipe is not None:
            os.close(self.pipe)
            self.pipe = None
        self.log.close()


def screen_size(text):
    width, _, height = text.partition("x")
    if not (width.isdigit() and height.isdigit()):
        raise argparse.ArgumentTypeError(f"{text!r} is no size WxH")
    return int(width), int(height)


def main():
    parser = argparse.ArgumentParser(
        description="Runs a command on a new Xvfb of its own ($DISPLAY), then ends the server.")
    parser.add_argument("--screen", type=screen_size, action="append",
                        help="a screen's size, WxH (given again: one more screen, joined to "
                             "the others by Xinerama); 1280x720 unless given")
    parser.add_argument("--depth", type=int, default=24)
    parser.add_argument("--separate-screens", action="store_true",
                        help="more screens stay screens of their own (:N.1)")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command to run")
    screens = args.screen or [SCREEN]
    # A SIGTERM ends the command and the server too (the with block's clean-up runs).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        with Xvfb(screens[0], more_screens=screens[1:], depth=args.depth,
                  xinerama=not args.separate_screens) as xvfb:
            return subprocess.run(command, env=dict(os.environ, DISPLAY=xvfb.display)).returncode
    except Failure as failure:
        print(f"display.py: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
