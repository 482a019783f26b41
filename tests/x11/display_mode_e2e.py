"""End-to-end cases of the X11 display mode: the real prismora in an Xvfb with GLX of each
case's own, drawing in windows the case makes, on the root window, in a window of its own,
under the XScreenSaver daemon, and frame for frame against render_show.

The picture measures, the Xvfb and the bounded waits are the Wine harness's
(tests/e2e/wine_session.py): nothing in them is Wine's. Windows are made, resized, destroyed
and sent the close message through Xlib itself (ctypes), on a connection the case holds.
"""
import ctypes
import ctypes.util
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from wine_session import (Failure, Image, Xvfb, driver_arguments, changed_fraction,  # noqa: E402
                          check, content_fraction, disc_points, log, luma, mirror_match,
                          outline_score, poll, red_outline, run_case, stop_process,
                          symmetric_picture)

SCREEN = (1280, 720)
WINDOW = (640, 360)


# ---------------------------------------------------------------------------------------
# Xlib through ctypes: the windows a case makes


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


class X:
    """One connection to the case's X server, for making and changing windows."""

    def __init__(self, display):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.lib = lib
        ptr, ulong, uint, integer = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_int
        for name, result, arguments in (
                ("XOpenDisplay", ptr, [ctypes.c_char_p]),
                ("XDefaultRootWindow", ulong, [ptr]),
                ("XCreateSimpleWindow", ulong,
                 [ptr, ulong, integer, integer, uint, uint, uint, ulong, ulong]),
                ("XMapWindow", integer, [ptr, ulong]),
                ("XResizeWindow", integer, [ptr, ulong, uint, uint]),
                ("XDestroyWindow", integer, [ptr, ulong]),
                ("XInternAtom", ulong, [ptr, ctypes.c_char_p, integer]),
                ("XSendEvent", integer, [ptr, ulong, integer, ctypes.c_long,
                                         ctypes.POINTER(XEvent)]),
                ("XSync", integer, [ptr, integer]),
                ("XCloseDisplay", integer, [ptr])):
            getattr(lib, name).restype = result
            getattr(lib, name).argtypes = arguments
        self.display = lib.XOpenDisplay(display.encode())
        check(self.display, f"cannot open display {display}")
        self.root = lib.XDefaultRootWindow(self.display)

    def window(self, width, height, x=0, y=0):
        """A mapped window of the default visual, black."""
        window = self.lib.XCreateSimpleWindow(self.display, self.root, x, y, width, height, 0,
                                              0, 0)
        self.lib.XMapWindow(self.display, window)
        self.lib.XSync(self.display, 0)
        return window

    def resize(self, window, width, height):
        self.lib.XResizeWindow(self.display, window, width, height)
        self.lib.XSync(self.display, 0)

    def destroy(self, window):
        self.lib.XDestroyWindow(self.display, window)
        self.lib.XSync(self.display, 0)

    def send_delete_window(self, window):
        """What a window manager sends when its close button is pressed."""
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.lib.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XSync(self.display, 0)

    def close(self):
        self.lib.XCloseDisplay(self.display)


class XVisualInfo(ctypes.Structure):
    _fields_ = [("visual", ctypes.c_void_p), ("visualid", ctypes.c_ulong),
                ("screen", ctypes.c_int), ("depth", ctypes.c_int), ("c_class", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong), ("colormap_size", ctypes.c_int),
                ("bits_per_rgb", ctypes.c_int)]


class XSetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]


GLX_USE_GL, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE = 1, 5, 12


def window_without_gl_visual(x, width, height):
    """A window of a visual the renderer cannot use: OpenGL-capable but without a double
    buffer, or without a depth buffer (the server's GLX lists such visuals beside the
    others). None when the server has none."""
    lib = x.lib
    gl = ctypes.CDLL(ctypes.util.find_library("GL") or "libGL.so.1")
    gl.glXGetConfig.argtypes = [ctypes.c_void_p, ctypes.POINTER(XVisualInfo), ctypes.c_int,
                                ctypes.POINTER(ctypes.c_int)]
    lib.XGetVisualInfo.restype = ctypes.POINTER(XVisualInfo)
    lib.XGetVisualInfo.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.POINTER(XVisualInfo),
                                   ctypes.POINTER(ctypes.c_int)]
    lib.XCreateColormap.restype = ctypes.c_ulong
    lib.XCreateColormap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p,
                                    ctypes.c_int]
    lib.XCreateWindow.restype = ctypes.c_ulong
    lib.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_void_p, ctypes.c_ulong,
                                  ctypes.POINTER(XSetWindowAttributes)]
    count = ctypes.c_int()
    visuals = lib.XGetVisualInfo(x.display, 0, None, ctypes.byref(count))

    def config(info, attribute):
        value = ctypes.c_int()
        if gl.glXGetConfig(x.display, ctypes.byref(info), attribute, ctypes.byref(value)):
            return None
        return value.value

    for i in range(count.value):
        info = visuals[i]
        if info.depth != 24 or info.c_class != 4:  # TrueColor, as the root window's
            continue
        if config(info, GLX_USE_GL) != 1:
            continue
        if config(info, GLX_DOUBLEBUFFER) == 0 or config(info, GLX_DEPTH_SIZE) == 0:
            attributes = XSetWindowAttributes()
            attributes.colormap = lib.XCreateColormap(x.display, x.root, info.visual, 0)
            window = lib.XCreateWindow(x.display, x.root, 0, 0, width, height, 0, info.depth,
                                       1, info.visual, 0x2000 | 0x8, ctypes.byref(attributes))
            lib.XMapWindow(x.display, window)
            lib.XSync(x.display, 0)
            return window, info.visualid
    return None


# ---------------------------------------------------------------------------------------
# The session: one X server and the processes of one case


class Session:
    def __init__(self, args, name, glx=True):
        self.args, self.name = args, name
        self.xvfb = Xvfb(SCREEN, glx=glx)
        self.env = dict(os.environ, DISPLAY=self.xvfb.display)
        self.env.setdefault("LP_NUM_THREADS", "2")
        self.env.pop("XSCREENSAVER_WINDOW", None)
        self.x = X(self.xvfb.display)
        self.processes = []
        self.shot_of = None  # the window screenshots are taken of; None: the root window
        self.points = disc_points(SCREEN[0], SCREEN[1], SCREEN[1] / 2 * 4 / 5.5 * 0.95)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(10)
        self.x.close()
        self.xvfb.stop()

    def start(self, *arguments, env=None, program=None):
        process = subprocess.Popen([program or self.args.program, *arguments],
                                   env=dict(self.env, **(env or {})),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.processes.append(process)
        return process

    def run(self, *arguments, env=None, program=None, timeout=60):
        process = self.start(*arguments, env=env, program=program)
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
            raise Failure(f"{arguments} did not end within {timeout} s")
        return process.returncode, out, err

    def draw_in(self, window, size):
        """Screenshots from now on are of this window, judged on its disc."""
        self.shot_of = window
        self.points = disc_points(size[0], size[1], size[1] / 2 * 4 / 5.5 * 0.95)

    def screenshot(self, window=None):
        window = window or self.shot_of
        target = ["-id", str(window)] if window else ["-root"]
        xwd = subprocess.run(["xwd", "-silent", "-display", self.xvfb.display, *target],
                             capture_output=True, timeout=30)
        check(xwd.returncode == 0, f"xwd failed: {xwd.stderr.decode(errors='replace')}")
        ppm = subprocess.run(["convert", "xwd:-", "-depth", "8", "ppm:-"], input=xwd.stdout,
                             capture_output=True, timeout=30).stdout
        return read_ppm(ppm)

    def save(self, image, name):
        if self.args.artifacts:
            os.makedirs(self.args.artifacts, exist_ok=True)
            path = os.path.join(self.args.artifacts, name)
            image.save_png(path)
            log(f"screenshot: {path}")
            return path
        return None

    def expect_exit(self, process, timeout, what):
        """Waits (bounded) for the process to end; its status and how long it took."""
        started = time.monotonic()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"prismora still runs {timeout} s after {what}")
        return process.returncode, time.monotonic() - started

    def expect_running(self, process, what):
        if process.poll() is not None:
            _, err = process.communicate()
            raise Failure(f"prismora ended ({process.returncode}) {what}: {err.strip()}")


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


# ---------------------------------------------------------------------------------------
# What a picture shows


def kaleidoscope_shown(session, timeout=30, what="the window"):
    """A lit, mirror-symmetric picture comes, and then the picture moves."""
    first = symmetric_picture(session, timeout, points=session.points)
    moved = poll(lambda: changed_fraction(first, session.screenshot(), session.points) >= 0.01,
                 10, 0.25)
    check(moved, f"the picture in {what} does not change within 10 s")
    return first


def content_moments(image, step=2):
    """Centre and spread (standard deviations along x and y) of the picture's lit pixels.
    The copies of the wedge turn the picture onto itself by a fraction of a circle, so
    their centre is the centre of the turn and their spread is the same along both axes."""
    count = sx = sy = sxx = syy = 0
    for y in range(0, image.height, step):
        for x in range(0, image.width, step):
            if luma(image.pixel(x, y)) > 80:
                count += 1
                sx += x
                sy += y
                sxx += x * x
                syy += y * y
    if count < 50:
        return None
    cx, cy = sx / count, sy / count
    return cx, cy, max(0.0, sxx / count - cx * cx) ** 0.5, max(0.0, syy / count - cy * cy) ** 0.5


def centred_picture(session, size, timeout=30):
    """The first screenshot within timeout whose picture is centred in a window of this size
    and as wide as it is high (the projection follows the window's aspect), and mirror-
    symmetric about its centre line. Fails with the best seen."""
    width, height = size
    best = {"off": None}

    def judge():
        image = session.screenshot()
        check((image.width, image.height) == size,
              f"the window is {image.width} x {image.height}, not {width} x {height}")
        moments = content_moments(image)
        if not moments:
            return None
        cx, cy, spread_x, spread_y = moments
        off = max(abs(cx - width / 2) / width, abs(cy - height / 2) / height)
        aspect = spread_x / max(spread_y, 1e-6)
        match = mirror_match(image, session.points)
        if best["off"] is None or off + abs(aspect - 1) < best["off"] + abs(best["aspect"] - 1):
            best.update(off=off, aspect=aspect, cx=cx, cy=cy, match=match)
        return image if off <= 0.02 and abs(aspect - 1) <= 0.08 and match >= 0.9 else None

    image = poll(judge, timeout, 0.2)
    if best["off"] is not None:
        log(f"in {width} x {height}: centre of the lit pixels ({best['cx']:.0f}, "
            f"{best['cy']:.0f}), spread x / y {best['aspect']:.3f}, mirror match "
            f"{best['match']:.3f}")
    check(image, f"no centred picture in {width} x {height} within {timeout} s")
    return image


# ---------------------------------------------------------------------------------------
# Cases


def case_window_id(session):
    # The settings program's preview: a window made by someone else, named by its id in hex
    # or decimal. Lit, symmetric, moving, and with mirrors on no wedge outlined in red (a red
    # sprite may cross one outline's place now and then; the outline covers it all).
    for written in (hex, str):
        window = session.x.window(*WINDOW)
        session.draw_in(window, WINDOW)
        prismora = session.start("-window-id", written(window))
        shown = kaleidoscope_shown(session)
        outline = max(outline_score([shown], 360 / n) for n in range(10, 24, 2))
        log(f"red along a wedge outline: {outline:.2f}")
        check(outline < 0.3, f"a red wedge outline with mirrors on ({outline:.2f})")
        session.expect_running(prismora, "while drawing")
        prismora.send_signal(signal.SIGTERM)
        rc, _ = session.expect_exit(prismora, 5, "SIGTERM")
        check(rc == 0, f"exit status {rc}")
        session.x.destroy(window)


def case_root(session):
    # -root without $XSCREENSAVER_WINDOW: the root window of the screen.
    session.start("-root")
    shown = kaleidoscope_shown(session, what="the root window")
    session.save(shown, "x11_root.png")


def case_daemon_window_variable(session):
    # -root with $XSCREENSAVER_WINDOW: the daemon's window, wherever it is; the root window
    # around it is left alone.
    size = (480, 270)
    window = session.x.window(*size, x=100, y=50)
    session.draw_in(window, size)
    prismora = session.start("-root", env={"XSCREENSAVER_WINDOW": hex(window)})
    kaleidoscope_shown(session, what="the window of $XSCREENSAVER_WINDOW")
    root = session.screenshot(session.x.root)
    outside = [root.pixel(x, y) for x in range(0, SCREEN[0], 8) for y in range(0, SCREEN[1], 8)
               if not (100 <= x < 100 + size[0] and 50 <= y < 50 + size[1])]
    check(all(p == (0, 0, 0) for p in outside), "prismora drew outside the daemon's window")
    session.expect_running(prismora, "while drawing")
    # Decimal too, as some daemons write it.
    prismora.send_signal(signal.SIGTERM)
    session.expect_exit(prismora, 5, "SIGTERM")
    session.start("-root", env={"XSCREENSAVER_WINDOW": str(window)})
    kaleidoscope_shown(session, what="the window of a decimal $XSCREENSAVER_WINDOW")


def case_resize(session):
    # The daemon and the settings preview resize their windows: the picture follows, centred
    # and with the new aspect, through the renderer's own viewport set-up.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    prismora = session.start("-window-id", hex(window))
    centred_picture(session, WINDOW)
    for size in ((800, 600), (300, 400)):
        session.x.resize(window, *size)
        session.draw_in(window, size)
        image = centred_picture(session, size)
        session.save(image, f"x11_resized_{size[0]}x{size[1]}.png")
    session.expect_running(prismora, "after the resizes")


def case_no_mirrors(session):
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    session.start("-window-id", hex(window), "-no-mirrors")
    # On an unmirrored picture: a red sprite lying across a mirror edge, mirrored, can draw
    # red along the outline of a mirrored picture too.
    shown = red_outline(session, 30, unmirrored=True, points=session.points)
    session.save(shown, "x11_no_mirrors.png")


def case_stop_signals(session):
    # The daemon's way of stopping a display mode, and the terminal's: each ends the run
    # with status 0, promptly (the pause between frames ends on the signal, so the loop sees
    # it within a frame). The wait is bounded generously, so a busy machine cannot fail it;
    # the time it took is reported.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    for name in ("SIGTERM", "SIGINT", "SIGHUP"):
        prismora = session.start("-window-id", hex(window))
        check(poll(lambda: content_fraction(session.screenshot(), session.points) > 0.01, 30,
                   0.1), "nothing drawn within 30 s")
        prismora.send_signal(getattr(signal, name))
        rc, took = session.expect_exit(prismora, 5, name)
        _, err = prismora.communicate()
        log(f"{name}: ended with status {rc} after {took * 1000:.0f} ms")
        check(rc == 0, f"{name}: exit status {rc}: {err.strip()}")


def case_window_destroyed(session):
    # The preview's window goes away with the settings program's dialog: prismora ends, 0.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    prismora = session.start("-window-id", hex(window))
    check(poll(lambda: content_fraction(session.screenshot(), session.points) > 0.01, 30, 0.1),
          "nothing drawn within 30 s")
    session.x.destroy(window)
    rc, took = session.expect_exit(prismora, 5, "its window was destroyed")
    _, err = prismora.communicate()
    log(f"ended with status {rc} {took * 1000:.0f} ms after its window was destroyed")
    check(rc == 0, f"exit status {rc}: {err.strip()}")
    check("error" not in err.lower(), f"an error reported: {err.strip()}")


def case_input_ignored(session):
    # Under the daemon (-root on its window) and in the preview (-window-id) input is the
    # daemon's: keys, q and Escape included, and clicks end nothing.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    for arguments, env in ((("-window-id", hex(window)), None),
                           (("-root",), {"XSCREENSAVER_WINDOW": hex(window)})):
        prismora = session.start(*arguments, env=env)
        first = symmetric_picture(session, 30, points=session.points)
        sent = [subprocess.run(["xdotool", *action], env=session.env, capture_output=True,
                               text=True, timeout=30)
                for action in (["key", "--window", str(window), "q", "Escape", "a"],
                               ["mousemove", "--window", str(window), "10", "10"],
                               ["click", "--window", str(window), "1"])]
        moved = poll(lambda: changed_fraction(first, session.screenshot(), session.points)
                     >= 0.01, 10, 0.25)
        session.expect_running(prismora, f"on input with {' '.join(arguments)}")
        check(moved, "the picture stopped after the input")
        for result in sent:
            check(result.returncode == 0, f"{result.args} failed: {result.stderr.strip()}")
        prismora.send_signal(signal.SIGTERM)
        session.expect_exit(prismora, 5, "SIGTERM")


def own_window(session):
    found = poll(lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Prismora$"], env=session.env,
        capture_output=True, text=True).stdout.split(), 30, 0.1)
    check(found, "no window named Prismora within 30 s")
    return int(found[0])


def case_own_window(session):
    # Without -root or -window-id: a window of its own, placed and sized by -geometry,
    # ended by the window manager's close button, q or Escape.
    size = (400, 300)
    for closer in ("close button", "q", "Escape"):
        prismora = session.start("-geometry", f"{size[0]}x{size[1]}+30+40")
        window = own_window(session)
        info = subprocess.run(["xwininfo", "-id", str(window)], env=session.env,
                              capture_output=True, text=True).stdout
        for field, value in (("Absolute upper-left X", 30), ("Absolute upper-left Y", 40),
                             ("Width", size[0]), ("Height", size[1])):
            check(re.search(rf"^ *{field}: +{value}$", info, re.M),
                  f"{field} is not {value}:\n{info}")
        session.draw_in(window, size)
        kaleidoscope_shown(session, what="its own window")
        if closer == "close button":
            session.x.send_delete_window(window)
        else:
            # The key's release may find the window gone already, which xdotool reports as
            # a failure of its own: what counts is that prismora ends.
            subprocess.run(["xdotool", "key", "--window", str(window), closer], env=session.env,
                           capture_output=True, timeout=30)
        rc, took = session.expect_exit(prismora, 5, f"the {closer}")
        log(f"{closer}: ended with status {rc} after {took * 1000:.0f} ms")
        check(rc == 0, f"{closer}: exit status {rc}")


def case_errors(session):
    # Each failure says what went wrong and ends with status 1.
    gone = session.x.window(10, 10)
    session.x.destroy(gone)
    no_display = {k: v for k, v in session.env.items() if k != "DISPLAY"}
    cases = (
        ("a window id that names no window", ["-window-id", hex(gone)], None,
         f"there is no window {hex(gone)}"),
        ("a daemon window that is no window", ["-root"], {"XSCREENSAVER_WINDOW": hex(gone)},
         f"there is no window {hex(gone)}"),
        ("a daemon window variable that is no id", ["-root"], {"XSCREENSAVER_WINDOW": "0xzz"},
         "$XSCREENSAVER_WINDOW is no window id"),
        ("an unknown option", ["-root", "-fps"], None, 'unknown option "-fps"'),
        ("a bad window id", ["-window-id", "12abc"], None, 'not a window id: "12abc"'),
        ("no display", [], "no display", "cannot open display"),
    )
    for what, arguments, env, message in cases:
        if env == "no display":
            process = subprocess.run([session.args.program, *arguments], env=no_display,
                                     capture_output=True, text=True, timeout=60)
            rc, err = process.returncode, process.stderr
        else:
            rc, _, err = session.run(*arguments, env=env)
        log(f"{what}: status {rc}: {err.strip().splitlines()[0] if err.strip() else ''}")
        check(rc == 1, f"{what}: exit status {rc}, not 1")
        check(message in err, f"{what}: the message does not say {message!r}:\n{err}")
        if what == "an unknown option":
            check("usage: prismora" in err, f"{what}: no usage text:\n{err}")


def case_no_glx(session):
    # An X server without GLX (Xvfb -extension GLX): nothing can draw, and it says so.
    rc, _, err = session.run("-root")
    log(f"status {rc}: {err.strip()}")
    check(rc == 1, f"exit status {rc}, not 1")
    check("has no GLX extension" in err, f"the message does not name GLX:\n{err}")


def rgb_of(path):
    result = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                            timeout=60)
    check(result.returncode == 0, f"cannot read {path}")
    return result.stdout


def case_same_show(session):
    # The same core path on both systems: a frame of the display mode's own loop, window and
    # GLX context, at a scripted time and pinned seed, equals render_show's offscreen frame
    # of the same size, seed and time, byte for byte.
    folder = tempfile.mkdtemp(prefix="prismora-same-show-")
    try:
        for seconds, mirrors in ((3.0, "on"), (2.5, "off")):
            window = session.x.window(*WINDOW)
            session.draw_in(window, WINDOW)
            ours = os.path.join(folder, f"x11_{mirrors}.png")
            options = ["-window-id", hex(window)] + (["-no-mirrors"] if mirrors == "off" else [])
            rc, _, err = session.run(str(SEED), str(int(seconds * 1000)), ours, *options,
                                     program=session.args.scripted, timeout=120)
            check(rc == 0, f"the scripted display mode failed ({rc}): {err.strip()}")
            shown = subprocess.run(
                [session.args.render_show, "--size", f"{WINDOW[0]}x{WINDOW[1]}", "--seed",
                 str(SEED), "--times", str(seconds), "--mirrors", mirrors, "--out", folder,
                 "--prefix", f"render_show_{mirrors}"], capture_output=True, text=True,
                timeout=120)
            check(shown.returncode == 0, f"render_show failed: {shown.stderr}")
            a, b = rgb_of(ours), rgb_of(os.path.join(folder, f"render_show_{mirrors}.png"))
            check(len(a) == len(b) == WINDOW[0] * WINDOW[1] * 3, "the frames differ in size")
            differing = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
            lit = content_fraction(Image(WINDOW[0], WINDOW[1], a), session.points)
            log(f"mirrors {mirrors}, {seconds} s: {differing} of {WINDOW[0] * WINDOW[1]} "
                f"pixels differ; lit share of the disc {lit:.3f}")
            if differing and session.args.artifacts:
                os.makedirs(session.args.artifacts, exist_ok=True)
                for name in (f"x11_{mirrors}.png", f"render_show_{mirrors}.png"):
                    shutil.copy(os.path.join(folder, name), session.args.artifacts)
            check(lit > 0.01, "the frame shows no sprites")
            check(differing == 0, f"mirrors {mirrors}: the display mode's frame differs from "
                                  f"render_show's in {differing} pixels")
            session.x.destroy(window)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


SEED = 1766000123


# -- the daemon ---------------------------------------------------------------------------

def daemon_user():
    """The daemon runs display modes for an ordinary user only; as root it would refuse.
    Root runs it as nobody; anyone else as themselves."""
    if os.geteuid() != 0:
        return None
    return pwd.getpwnam("nobody")


def processes_of(program):
    """Ids of the running processes whose executable is this file."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.path.realpath(f"/proc/{entry}/exe") == program:
                    found.append(int(entry))
            except OSError:
                pass
    return found


def environment_of(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return dict(item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item)
    except OSError:
        return {}


def case_daemon(session):
    # The real XScreenSaver daemon with a settings file of the case's own that lists only
    # prismora, installed into a prefix of the case's own: activating the screen saver
    # starts prismora on the daemon's window, and deactivating it ends the process.
    work = tempfile.mkdtemp(prefix="prismora-daemon-")
    daemon = None
    user = daemon_user()
    try:
        os.chmod(work, 0o755)
        prefix = os.path.join(work, "prefix")
        installed = subprocess.run(["cmake", "--install", session.args.build, "--prefix", prefix],
                                   capture_output=True, text=True, timeout=120)
        check(installed.returncode == 0, f"cmake --install failed: {installed.stderr}")
        program = os.path.join(prefix, "libexec", "xscreensaver", "prismora")
        check(os.access(program, os.X_OK), f"{program} is not installed")
        check(os.path.isfile(os.path.join(prefix, "share", "xscreensaver", "config",
                                          "prismora.xml")), "prismora.xml is not installed")
        home = os.path.join(work, "home")
        os.mkdir(home)
        with open(os.path.join(home, ".xscreensaver"), "w") as f:
            f.write("mode:\t\tone\n"
                    "selected:\t0\n"
                    "timeout:\t1:00:00\n"
                    "lock:\t\tFalse\n"
                    "splash:\t\tFalse\n"
                    "fade:\t\tFalse\n"
                    "unfade:\t\tFalse\n"
                    f"programs:\t{program} -root\t\\n\n")
        env = dict(session.env, HOME=home)
        run_as = []
        if user:
            for path in (home, os.path.join(home, ".xscreensaver")):
                os.chown(path, user.pw_uid, user.pw_gid)
            run_as = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                      "--clear-groups"]
        log_path = os.path.join(work, "daemon.log")
        with open(log_path, "w") as daemon_log:
            daemon = subprocess.Popen([*run_as, "xscreensaver", "-no-splash", "-verbose"],
                                      env=env, stdout=daemon_log, stderr=subprocess.STDOUT)

        def command(*arguments):
            return subprocess.run([*run_as, "xscreensaver-command", *arguments], env=env,
                                  capture_output=True, text=True, timeout=30)

        def daemon_output():
            with open(log_path) as f:
                return f.read()[-3000:]

        check(poll(lambda: command("-version").returncode == 0, 30, 0.2),
              f"the daemon does not answer within 30 s:\n{daemon_output()}")
        check(not processes_of(program), "prismora runs before the screen saver is active")
        activated = command("-activate")
        check(activated.returncode == 0, f"-activate failed: {activated.stderr}")
        running = poll(lambda: processes_of(program), 30, 0.1)
        check(running, f"the daemon started no prismora within 30 s:\n{daemon_output()}")
        pid = running[0]
        named = environment_of(pid).get(b"XSCREENSAVER_WINDOW")
        log(f"prismora {pid} runs on the daemon's window {named.decode() if named else '?'}")
        check(named, "prismora was not given the daemon's window")
        shown = symmetric_picture(session, 30, points=session.points)
        session.save(shown, "x11_daemon.png")
        deactivated = command("-deactivate")
        check(deactivated.returncode == 0, f"-deactivate failed: {deactivated.stderr}")
        check(poll(lambda: pid not in processes_of(program), 10, 0.1),
              f"prismora still runs 10 s after -deactivate:\n{daemon_output()}")
        log("prismora ended after -deactivate")
        command("-exit")
        daemon.wait(15)
    finally:
        if daemon:
            stop_process(daemon)
        shutil.rmtree(work, ignore_errors=True)


def case_unsuitable_visual(session):
    # A window whose visual has no double buffer or no depth buffer cannot show the
    # renderer's frames: it says so and ends with status 1.
    made = window_without_gl_visual(session.x, *WINDOW)
    check(made, "the X server offers no OpenGL visual without a double or depth buffer")
    window, visual = made
    rc, _, err = session.run("-window-id", hex(window))
    log(f"window {hex(window)} of visual {hex(visual)}: status {rc}: {err.strip()}")
    check(rc == 1, f"exit status {rc}, not 1")
    check(f"window {hex(window)} has no OpenGL visual with a double buffer and a depth buffer"
          in err, f"the message does not name the visual's lack:\n{err}")


CASES = {
    "window_id": case_window_id,
    "root": case_root,
    "daemon_window_variable": case_daemon_window_variable,
    "resize": case_resize,
    "no_mirrors": case_no_mirrors,
    "stop_signals": case_stop_signals,
    "window_destroyed": case_window_destroyed,
    "input_ignored": case_input_ignored,
    "own_window": case_own_window,
    "errors": case_errors,
    "no_glx": case_no_glx,
    "unsuitable_visual": case_unsuitable_visual,
    "same_show": case_same_show,
    "daemon": case_daemon,
}
NEEDS_NO_GLX = ("no_glx",)


def main():
    args = driver_arguments(CASES, __doc__.splitlines()[0], [
        ("--program", "the display mode, prismora"),
        ("--scripted", "prismora_scripted_display_mode"),
        ("--render-show", "render_show"),
        ("--build", "the build tree to install from")])

    def body():
        with Session(args, args.case, glx=args.case not in NEEDS_NO_GLX) as session:
            CASES[args.case](session)

    return run_case(args.case, body)


if __name__ == "__main__":
    sys.exit(main())
