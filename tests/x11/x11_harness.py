"""The X11 display mode's end-to-end harness: an Xvfb with GLX of each case's own (the one
every end-to-end test starts, tests/e2e/display.py), windows made, mapped, stacked,
resized, destroyed and sent the close message through Xlib itself (ctypes) on a connection
the case holds, the server's resources set as xrdb sets them, screenshots of a window or the
root (xwd), what a picture shows, what a process costs, and folders of the session's own,
removed at its end. The case modules
beside this file use it.
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from cases import (Failure, ProcessExpectations, check, log, poll,  # noqa: E402,F401
                   stop_process)
from display import Image, Xvfb, read_ppm, screenshot  # noqa: E402,F401
from geometry import disc_radius  # noqa: E402
from hud import hud_env, hud_rates  # noqa: E402
from pictures import (changed_fraction, content_fraction, disc_points, luma,  # noqa: E402,F401
                      mirror_match, symmetric_picture)

SCREEN = (1280, 720)
WINDOW = (640, 360)


# ---------------------------------------------------------------------------------------
# Xlib through ctypes: the windows a case makes


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage, as far as its data and size."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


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
                ("XChangeWindowAttributes", integer, [ptr, ulong, ulong, ptr]),
                ("XMapWindow", integer, [ptr, ulong]),
                ("XUnmapWindow", integer, [ptr, ulong]),
                ("XRaiseWindow", integer, [ptr, ulong]),
                ("XResizeWindow", integer, [ptr, ulong, uint, uint]),
                ("XQueryTree", integer, [ptr, ulong, ctypes.POINTER(ulong),
                                         ctypes.POINTER(ulong),
                                         ctypes.POINTER(ctypes.POINTER(ulong)),
                                         ctypes.POINTER(uint)]),
                ("XFree", integer, [ptr]),
                ("XDestroyWindow", integer, [ptr, ulong]),
                ("XInternAtom", ulong, [ptr, ctypes.c_char_p, integer]),
                ("XSendEvent", integer, [ptr, ulong, integer, ctypes.c_long,
                                         ctypes.POINTER(XEvent)]),
                ("XSync", integer, [ptr, integer]),
                ("XChangeProperty", integer, [ptr, ulong, ulong, ulong, integer, integer,
                                              ctypes.c_char_p, integer]),
                ("XGetImage", ctypes.POINTER(XImage), [ptr, ulong, integer, integer, uint, uint,
                                                       ulong, integer]),
                ("XDestroyImage", integer, [ctypes.POINTER(XImage)]),
                ("XCloseDisplay", integer, [ptr])):
            getattr(lib, name).restype = result
            getattr(lib, name).argtypes = arguments
        self.display = lib.XOpenDisplay(display.encode())
        check(self.display, f"cannot open display {display}")
        self.root = lib.XDefaultRootWindow(self.display)

    def window(self, width, height, x=0, y=0, backing_store=False):
        """A mapped window of the default visual, black; with backing_store, of backing store
        Always, as the daemon makes its windows."""
        window = self.lib.XCreateSimpleWindow(self.display, self.root, x, y, width, height, 0,
                                              0, 0)
        if backing_store:
            attributes = XSetWindowAttributes()
            attributes.backing_store = 2  # Always
            self.lib.XChangeWindowAttributes(self.display, window, 1 << 6,  # CWBackingStore
                                             ctypes.byref(attributes))
        self.lib.XMapWindow(self.display, window)
        self.lib.XSync(self.display, 0)
        return window

    def window_in(self, parent, width, height, x=0, y=0):
        """A mapped child of parent, black."""
        window = self.lib.XCreateSimpleWindow(self.display, parent, x, y, width, height, 0, 0,
                                              0)
        self.lib.XMapWindow(self.display, window)
        self.lib.XSync(self.display, 0)
        return window

    def input_only_window(self, width, height):
        """A mapped InputOnly window: it takes input and shows nothing."""
        self.lib.XCreateWindow.restype = ctypes.c_ulong
        self.lib.XCreateWindow.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
            ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
            ctypes.c_ulong, ctypes.POINTER(XSetWindowAttributes)]
        window = self.lib.XCreateWindow(self.display, self.root, 0, 0, width, height, 0, 0,
                                        2, None, 0, ctypes.byref(XSetWindowAttributes()))
        self.map(window)
        return window

    def map(self, window):
        self.lib.XMapWindow(self.display, window)
        self.lib.XSync(self.display, 0)

    def unmap(self, window):
        self.lib.XUnmapWindow(self.display, window)
        self.lib.XSync(self.display, 0)

    def raise_(self, window):
        self.lib.XRaiseWindow(self.display, window)
        self.lib.XSync(self.display, 0)

    def children(self, window):
        """The window's children, bottom first."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        listed, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root),
                                   ctypes.byref(parent), ctypes.byref(listed),
                                   ctypes.byref(count)):
            return []
        found = [listed[i] for i in range(count.value)]
        if listed:
            self.lib.XFree(listed)
        return found

    def resize(self, window, width, height):
        self.lib.XResizeWindow(self.display, window, width, height)
        self.lib.XSync(self.display, 0)

    def destroy(self, window):
        self.lib.XDestroyWindow(self.display, window)
        self.lib.XSync(self.display, 0)

    def drawn(self, window, width, height):
        """Whether any pixel of the (black, existing) window is lit: a cheap look, without
        xwd, for a case that asks often."""
        image = self.lib.XGetImage(self.display, window, 0, 0, width, height, 0xFFFFFFFF,
                                   2)  # all planes, ZPixmap
        if not image:
            return False
        data = ctypes.string_at(image.contents.data,
                                image.contents.bytes_per_line * image.contents.height)
        self.lib.XDestroyImage(image)
        return data.count(0) != len(data)

    def send_delete_window(self, window, message_type=b"WM_PROTOCOLS"):
        """What a window manager sends when its close button is pressed (with another
        message_type: a client message that only carries the same atom)."""
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.lib.XInternAtom(self.display, message_type, 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XSync(self.display, 0)

    def set_resources(self, text):
        """The server's resource database, as xrdb loads it: the root window's
        RESOURCE_MANAGER property, which every client that starts later reads."""
        data = text.encode()
        resource_manager, string = 23, 31  # XA_RESOURCE_MANAGER, XA_STRING
        self.lib.XChangeProperty(self.display, self.root, resource_manager, string, 8, 0, data,
                                 len(data))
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


GLX_USE_GL, GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, GLX_STENCIL_SIZE = 1, 4, 5, 12, 13
GLX_ACCUM_RED_SIZE = 14
TRUE_COLOR, DIRECT_COLOR = 4, 5


def screen_visuals(x):
    """The visuals of the server as (XVisualInfo, what GLX says of it), the GLX part a dict
    with gl, rgba, double, depth and stencil (None for a visual without OpenGL)."""
    lib = x.lib
    gl = ctypes.CDLL(ctypes.util.find_library("GL") or "libGL.so.1")
    gl.glXGetConfig.argtypes = [ctypes.c_void_p, ctypes.POINTER(XVisualInfo), ctypes.c_int,
                                ctypes.POINTER(ctypes.c_int)]
    lib.XGetVisualInfo.restype = ctypes.POINTER(XVisualInfo)
    lib.XGetVisualInfo.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.POINTER(XVisualInfo),
                                   ctypes.POINTER(ctypes.c_int)]
    count = ctypes.c_int()
    visuals = lib.XGetVisualInfo(x.display, 0, None, ctypes.byref(count))

    def config(info, attribute):
        value = ctypes.c_int()
        if gl.glXGetConfig(x.display, ctypes.byref(info), attribute, ctypes.byref(value)):
            return None
        return value.value

    described = []
    for i in range(count.value):
        info = visuals[i]
        glx = None
        if config(info, GLX_USE_GL) == 1:
            glx = dict(rgba=config(info, GLX_RGBA), double=config(info, GLX_DOUBLEBUFFER),
                       depth=config(info, GLX_DEPTH_SIZE), stencil=config(info, GLX_STENCIL_SIZE),
                       accum=config(info, GLX_ACCUM_RED_SIZE))
        described.append((info, glx))
    return described


def window_of_visual(x, accepts, width, height, left=0):
    """A mapped window of the first TrueColor visual of depth 24 (as the root window's) whose
    GLX description passes accepts(glx), with a colormap of its own; (window, visual id), or
    None when the server has no such visual."""
    lib = x.lib
    lib.XCreateColormap.restype = ctypes.c_ulong
    lib.XCreateColormap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p,
                                    ctypes.c_int]
    lib.XCreateWindow.restype = ctypes.c_ulong
    lib.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_void_p, ctypes.c_ulong,
                                  ctypes.POINTER(XSetWindowAttributes)]
    for info, glx in screen_visuals(x):
        if (info.screen != 0 or info.depth != 24 or info.c_class != TRUE_COLOR or not glx
                or not accepts(glx)):
            continue
        attributes = XSetWindowAttributes()
        attributes.colormap = lib.XCreateColormap(x.display, x.root, info.visual, 0)
        window = lib.XCreateWindow(x.display, x.root, left, 0, width, height, 0,
                                   info.depth, 1, info.visual, 0x2000 | 0x8,
                                   ctypes.byref(attributes))
        lib.XMapWindow(x.display, window)
        lib.XSync(x.display, 0)
        return window, info.visualid
    return None


def holds_picture(glx):
    return glx["rgba"] == 1 and glx["double"] == 1


def single_buffered(glx):
    return glx["rgba"] == 1 and glx["double"] == 0


def without_depth(glx):
    return holds_picture(glx) and glx["depth"] == 0 and glx["stencil"] == 0


# ---------------------------------------------------------------------------------------
# The session: one X server and the processes of one case


class Session(ProcessExpectations):
    def __init__(self, args, name, glx=True, **xvfb_options):
        self.args, self.name = args, name
        self.xvfb = Xvfb(SCREEN, glx=glx, **xvfb_options)
        self.env = dict(os.environ, DISPLAY=self.xvfb.display)
        self.env.setdefault("LP_NUM_THREADS", "2")
        self.env.pop("XSCREENSAVER_WINDOW", None)
        self.x = X(self.xvfb.display)
        self.processes = []
        self.temporary = []  # folders of the session's own, removed at its end
        self.shot_of = None  # the window screenshots are taken of; None: the root window
        self.points = disc_points(SCREEN[0], SCREEN[1], disc_radius(SCREEN[1]) * 0.95)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(10)
        self.x.close()
        self.xvfb.stop()
        # Last: the programs it started may have written into them until they ended.
        for folder in self.temporary:
            folder.cleanup()

    def temporary_folder(self, prefix):
        """A new folder of the session's own, removed with everything in it at its end."""
        folder = tempfile.TemporaryDirectory(prefix=prefix)
        self.temporary.append(folder)
        return folder.name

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
        self.points = disc_points(size[0], size[1], disc_radius(size[1]) * 0.95)

    def screenshot(self, window=None):
        return screenshot(self.xvfb.display, window or self.shot_of)

    def save(self, image, name):
        if self.args.artifacts:
            os.makedirs(self.args.artifacts, exist_ok=True)
            path = os.path.join(self.args.artifacts, name)
            image.save_png(path)
            log(f"screenshot: {path}")
            return path
        return None

    def how_it_ended(self, process):
        _, err = process.communicate()
        return err.strip()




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


def rgb_of(path):
    result = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                            timeout=60)
    check(result.returncode == 0, f"cannot read {path}")
    return result.stdout


TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of the process, all its threads included."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def share_of_a_core(pid, seconds):
    """The CPU time the process takes over the next seconds, as a share of one core."""
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / seconds


class FrameCounter:
    """Mesa's HUD counting a process's presented frames, one figure a second, into a folder
    of the session's own (removed with the session, after the process it counts has ended):
    pass env to that process."""

    def __init__(self, session):
        self.folder = session.temporary_folder("prismora-hud-")
        self.env = hud_env(self.folder)

    def rates(self):
        return hud_rates(self.folder)

    def wait(self, count, timeout):
        """The first count figures after the first (which covers start-up), waiting for them
        (bounded)."""
        figures = poll(lambda: len(self.rates()) > count, timeout, 0.2)
        check(figures, f"Mesa's HUD counted fewer than {count + 1} seconds within {timeout} s")
        return self.rates()[1:count + 1]
