"""The X side of the end-to-end tests: a virtual X server of its own (Xvfb) and the
screenshots taken of it. The one retrying screenshot path is here: xwd fails when a window
goes while it looks, and is then asked again, a few times."""
import os
import select
import subprocess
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
    so two servers started at once never compete for one. more_screens: further screens
    beside the first, joined into one by Xinerama (this Xvfb puts them all at the origin);
    white_root: a white root window in place of the black one, so that what no window covers
    shows; depth: the screens' depth; xinerama=False keeps more screens apart, each a screen
    of its own (":N.1")."""

    def __init__(self, screen, glx=True, timeout=20, more_screens=(), white_root=False,
                 depth=24, xinerama=True):
        self.log = tempfile.TemporaryFile()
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
            reported = b""
            deadline = time.monotonic() + timeout
            while not reported.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([read_end], [], [], deadline - time.monotonic())
                if not ready:
                    break
                chunk = os.read(read_end, 64)
                if not chunk:
                    break
                reported += chunk
            number = reported.decode().strip()
            check(number.isdigit(), f"Xvfb did not report a display within {timeout} s: "
                                    f"{self.output()}")
            self.display = f":{number}"
        except BaseException:
            self.stop()
            raise

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]

    def stop(self):
        stop_process(self.process)
        if self.pipe is not None:
            os.close(self.pipe)
            self.pipe = None
        self.log.close()


# How Wine programs are started: with the address-space layout of the process not
# randomised. Debian's Wine 8 has no preloader to reserve the addresses Windows keeps for
# itself, so now and then (about one start in 4,000 here) a randomised layout has already taken
# the address of the shared user data, and Wine ends at once with status 1 and no output.
