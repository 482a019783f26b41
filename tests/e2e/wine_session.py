"""The harness of the end-to-end tests: the real prismora.scr under Wine in an X server of
its own (Xvfb), the measures that judge its screenshots, and the protocol of the small
Windows test host. The case drivers beside this file and the Wine benchmarks in bench/
import it; nothing here decides what a case expects.

Every wait is bounded. The Wine prefixes are shared by every test run on the machine:
$WINEPREFIX (else ~/.cache/prismora/wine) and, for sessions that may run side by side,
the same path with "-2" and so on ($PRISMORA_E2E_PREFIXES of them, 2 unless set), or the
prefixes $PRISMORA_E2E_PREFIXES names, a list of paths separated by ":". A session
holds the lock file beside one prefix for its whole run, so sessions take turns on each
prefix's Wine server, and each waits for the previous server of its prefix to end.
"""
import argparse
import contextlib
import fcntl
import math
import os
import queue
import random
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SCREEN = (1280, 720)
SCREEN_SAVERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Screen Savers"
OWN_KEY = r"HKCU\Software\Orvik\Glintbox"
X11_DRIVER_KEY = r"HKCU\Software\Wine\X11 Driver"
# The kaleidoscope's disc: wedge radius 4 seen from 5.5 with a 90 degree vertical field.
DISC_RADIUS = SCREEN[1] / 2 * 4 / 5.5


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(message, flush=True)


def poll(predicate, timeout, interval=0.05):
    """The first true value of predicate() within timeout seconds, else None."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


# ---------------------------------------------------------------------------------------
# Screenshots and what they show


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", path], input=self.rgb, check=False)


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


DISC_POINTS = disc_points(SCREEN[0], SCREEN[1], DISC_RADIUS * 0.95)


def luma(p):
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) // 1000


def content_fraction(image, points=DISC_POINTS):
    """Share of points showing picture content: brighter than the dark backdrop."""
    bright = 0
    for x, y in points:
        if luma(image.pixel(x, y)) > 80 or luma(image.pixel(image.width - 1 - x, y)) > 80:
            bright += 1
    return bright / max(1, len(points))


def mirror_match(image, points=DISC_POINTS, axis=None):
    """Among content points, the share whose mirror image across a vertical line (the
    picture's centre line unless given) has nearly the same colour. A pixel's mirror image
    may land one pixel off, so the closest of its 3 x 3 neighbours counts."""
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


def changed_fraction(first, second, points=DISC_POINTS):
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
    radius = height / 2 * 4 / 5.5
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
                      points=DISC_POINTS):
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


def red_outline(session, timeout=30, unmirrored=False, points=DISC_POINTS):
    """Waits, bounded, for the red outline of one unmirrored wedge and returns the last
    screenshot. Sprites drawn after the outline hide parts of it; they move on, the outline
    stays, so it is looked for over the last six screenshots. While the wedge angle morphs (two
    seconds now and then) it matches no angle of the table: the search goes on until it does.
    unmirrored: the last screenshot must also show no mirror images (judged at points: those
    of the screenshots' size)."""
    shots, best = [], [0.0, 0.0, 1.0]

    def outlined():
        shots.append(session.screenshot())
        del shots[:-6]
        if len(shots) < 6:
            return False
        score, angle = max((outline_score(shots, 360 / n), 360 / n) for n in range(10, 24, 2))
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


def picture_changes(session, first, timeout=5, points=DISC_POINTS):
    """The picture moves: a screenshot that differs from first comes within timeout."""
    changed = poll(lambda: changed_fraction(first, session.screenshot(), points) >= 0.01,
                   timeout, 0.25)
    check(changed, f"the picture does not change within {timeout} s")


# ---------------------------------------------------------------------------------------
# The X server and the Wine prefix


def shared_prefixes():
    """The Wine prefixes sessions may take in turn: $WINEPREFIX (else the project's), then
    the same path with "-2", "-3" ... up to $PRISMORA_E2E_PREFIXES of them (2 unless set);
    or, when $PRISMORA_E2E_PREFIXES is not a number, the paths it lists."""
    setting = os.environ.get("PRISMORA_E2E_PREFIXES", "2").strip()
    if not setting.isdigit():
        paths = [p for p in setting.split(os.pathsep) if p]
        check(paths, f"PRISMORA_E2E_PREFIXES={setting!r} names no Wine prefix")
        return [os.path.abspath(os.path.expanduser(p)) for p in paths]
    base = os.path.abspath(os.path.expanduser(os.environ.get("WINEPREFIX")
                                              or "~/.cache/prismora/wine"))
    count = max(1, int(setting))
    return [base] + [f"{base}-{n}" for n in range(2, count + 1)]


def take_prefix_lock(prefixes, timeout):
    """An exclusive lock beside one of the Wine prefixes, the first that is free, so that
    one session at a time uses its server (its desktop process lives on the display of the
    session that started it). Returns the lock and the prefix."""
    locks = []
    for prefix in prefixes:
        os.makedirs(os.path.dirname(prefix), exist_ok=True)
        locks.append((open(prefix + ".e2e-lock", "a"), prefix))
    deadline = time.monotonic() + timeout
    try:
        while True:
            for lock, prefix in locks:
                try:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except BlockingIOError:
                    continue
                locks.remove((lock, prefix))
                return lock, prefix
            if time.monotonic() >= deadline:
                raise Failure(f"the Wine prefixes stayed in use by other tests for {timeout} s")
            time.sleep(0.2 + random.random() * 0.3)
    finally:
        for lock, _ in locks:
            lock.close()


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
WINE = ["setarch", "-R", "wine"]
WINEBOOT = ["setarch", "-R", "wineboot"]


def wine_environment():
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    env.setdefault("LP_NUM_THREADS", "2")
    return env


# ---------------------------------------------------------------------------------------
# Registry values of any type, as a REGEDIT4 file writes them


class RegValue:
    """A registry value for Session.registry: text, its data as a .reg file writes it;
    kind, the type's name as `reg query` reports it."""

    def __init__(self, kind, text):
        self.kind, self.text = kind, text

    def __repr__(self):
        return f"{self.kind} {self.text}"


REG_TYPES = {0: "REG_NONE", 1: "REG_SZ", 2: "REG_EXPAND_SZ", 3: "REG_BINARY", 4: "REG_DWORD",
             5: "REG_DWORD_BIG_ENDIAN",
             7: "REG_MULTI_SZ", 11: "REG_QWORD"}


def reg_hex(type_code, data=b""):
    """Any type with these bytes (none: an empty value). REG_BINARY is written "hex:"."""
    prefix = "hex:" if type_code == 3 else f"hex({type_code:x}):"
    return RegValue(REG_TYPES.get(type_code, f"REG_{type_code}"),
                    prefix + ",".join(f"{b:02x}" for b in data))


def reg_dword(number):
    """A REG_DWORD; a negative number is stored as its 32-bit two's complement."""
    return RegValue("REG_DWORD", f"dword:{number & 0xFFFFFFFF:08x}")


def reg_sz(text):
    """A REG_SZ holding the text, with its terminating NUL."""
    return RegValue("REG_SZ", '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"')


def reg_expand_sz(text):
    """A REG_EXPAND_SZ holding the text and a NUL (a REGEDIT4 file carries 8-bit text)."""
    return reg_hex(2, text.encode("latin-1") + b"\0")


def reg_binary(data):
    return reg_hex(3, data)


def reg_qword(number):
    return reg_hex(11, (number & (2**64 - 1)).to_bytes(8, "little"))


# ---------------------------------------------------------------------------------------
# The session: one X server, the Wine environment, the processes of one case


class Session:
    """One X server and the Wine processes started on it, ended together.

    scr: the prismora.scr to run; host: the test host (prismora_e2e_host.exe), None when
    the session needs none; name: what screenshots at failure are called; artifacts: the
    folder they go to (None: not kept); glx: whether the X server offers GLX; prefix: the
    Wine prefix (default: the first free of shared_prefixes()); screen: the size of the
    primary screen, which screenshots show; more_screens, white_root: see Xvfb (the whole
    root, every screen's area, is in root_screenshot)."""

    def __init__(self, scr, host=None, name="session", artifacts=None, glx=True, prefix=None,
                 screen=SCREEN, more_screens=(), white_root=False):
        self.scr, self.host_program, self.name = scr, host, name
        self.artifacts, self.glx, self.screen = artifacts, glx, screen
        self.more_screens, self.white_root = tuple(more_screens), white_root
        # Every screen starts at the origin: the root is as wide and as high as the largest.
        self.root_size = tuple(max(size[i] for size in (screen, *self.more_screens))
                               for i in (0, 1))
        self.prefixes = [os.path.abspath(os.path.expanduser(prefix))] if prefix else None
        self.env = wine_environment()
        self.xvfb = None
        self.lock = None
        self.processes = []
        self.host = None
        self.temporary = []  # folders of this session's own, removed at the end

    def __enter__(self):
        try:
            self.lock, self.env["WINEPREFIX"] = take_prefix_lock(
                self.prefixes or shared_prefixes(), 600)
            # A Wine server left from an earlier session may still serve a display that is
            # gone.
            self.wait_for_wineserver(30)
            # A prefix made now, not inside a case's bounded waits (it takes some seconds).
            if not os.path.exists(os.path.join(self.env["WINEPREFIX"], "system.reg")):
                self.run([*WINEBOOT, "-i"], timeout=180)
                self.wait_for_wineserver(60)
            self.xvfb = Xvfb(self.screen, self.glx, more_screens=self.more_screens,
                             white_root=self.white_root)
            self.env["DISPLAY"] = self.xvfb.display
        except BaseException:
            self.close(failed=False)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        self.close(failed=kind is not None)
        return False

    def close(self, failed):
        if failed and self.xvfb and self.xvfb.process.poll() is not None:
            log(f"Xvfb ended with {self.xvfb.process.returncode}: {self.xvfb.output()}")
        if failed and self.artifacts and self.xvfb and self.xvfb.process.poll() is None:
            try:
                os.makedirs(self.artifacts, exist_ok=True)
                path = os.path.join(self.artifacts, f"{self.name}.png")
                self.root_screenshot().save_png(path)
                log(f"screen at failure: {path}")
            except Exception as error:  # the failure itself matters more
                log(f"no screenshot: {error}")
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(10)
        if self.host:
            self.host.close()
            self.host = None
        if self.xvfb:
            # Let Wine's own helper processes end while their display still exists.
            self.wait_for_wineserver(30)
            self.xvfb.stop()
            self.xvfb = None
        for folder in self.temporary:
            shutil.rmtree(folder, ignore_errors=True)
        self.temporary = []
        if self.lock:
            self.lock.close()
            self.lock = None

    def wait_for_wineserver(self, timeout):
        waiter = subprocess.Popen(["wineserver", "-w"], env=self.env)
        try:
            waiter.wait(timeout)
        except subprocess.TimeoutExpired:
            waiter.kill()
            waiter.wait(10)
            log("note: a Wine server is still running; going on")

    def temporary_folder(self, prefix):
        folder = tempfile.mkdtemp(prefix=prefix)
        self.temporary.append(folder)
        return folder

    # -- processes ----------------------------------------------------------------------

    def run(self, command, timeout=60, check_rc=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check_rc and result.returncode != 0:
            raise Failure(f"{shlex.join(command)} failed: {result.stderr.strip()}")
        return result

    def start_saver(self, *arguments, hud=False, env=None, program=None, cwd=None):
        """Starts prismora.scr with these arguments. hud: Mesa's HUD writes the frame rates
        it presents to a folder of the session's (see presented_frames); program: another
        copy of the saver to run in place of the session's; cwd: its current directory
        (default: this process's)."""
        environment = dict(self.env, **(env or {}))
        hud_dir = None
        if hud:
            hud_dir = self.temporary_folder("prismora-hud-")
            environment["GALLIUM_HUD"] = "fps"
            environment["GALLIUM_HUD_DUMP_DIR"] = hud_dir
        process = subprocess.Popen([*WINE, program or self.scr, *arguments], env=environment,
                                   cwd=cwd, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        process.started = time.monotonic()
        process.hud_dir = hud_dir
        self.processes.append(process)
        return process

    def expect_exit(self, process, timeout=15, what="the saver"):
        try:
            code = process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{what} did not end within {timeout} s")
        check(code == 0, f"{what} ended with exit code {code}, not 0")

    def expect_running(self, process, seconds, what, window="SaverWindow"):
        """The saver keeps running, its window shown, for the whole observation time after
        `what`. Without a window manager Wine spends two seconds destroying a top-level
        window (it waits for a withdrawal no manager confirms), so a wrong close of the
        full-screen saver shows only after that: observe it for longer."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            check(process.poll() is None, f"the saver ended after {what}")
            check(window is None or self.windows_named(window), f"the window went after {what}")
            time.sleep(0.05)

    @staticmethod
    def presented_frames(process):
        """Frame rates Mesa's HUD wrote for a saver started with hud=True."""
        path = os.path.join(process.hud_dir, "fps")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [float(v) for v in f.read().split()]

    # -- registry -----------------------------------------------------------------------

    def reg_query(self, key, name):
        """(type, data) of a value, or None when it does not exist."""
        result = self.run([*WINE, "reg", "query", key, "/v", name], check_rc=False)
        if result.returncode != 0:
            return None
        for line in result.stdout.splitlines():
            # "    Name With Spaces    REG_DWORD    0x1"
            match = re.match(r"^\s+(.+?)\s+(REG_\w+)\s+(\S*)\s*$", line)
            if match and match.group(1) == name:
                return match.group(2), match.group(3)
        return None

    def registry(self, use_mirrors=None, password_delay=None, mouse_threshold=None):
        """The registry state of a case, in one import: the saver's own key only when
        use_mirrors is given, the system values only when given. A value is a number, stored
        as a REG_DWORD, or a RegValue of any type (reg_sz, reg_binary, ... above)."""
        full = lambda key: key.replace("HKCU", "HKEY_CURRENT_USER", 1)
        data = lambda value: (value if isinstance(value, RegValue) else reg_dword(value)).text
        lines = ["REGEDIT4", "", f"[-{full(OWN_KEY)}]", ""]
        if use_mirrors is not None:
            lines += [f"[{full(OWN_KEY)}]", f'"UseMirrors"={data(use_mirrors)}', ""]
        lines.append(f"[{full(SCREEN_SAVERS_KEY)}]")
        for name, value in (("Password Delay", password_delay),
                            ("Mouse Threshold", mouse_threshold)):
            lines.append(f'"{name}"=-' if value is None else f'"{name}"={data(value)}')
        with tempfile.NamedTemporaryFile("w", suffix=".reg", delete=False) as f:
            f.write("\r\n".join(lines) + "\r\n")
        try:
            self.run([*WINE, "reg", "import", "Z:" + f.name.replace("/", "\\")])
        finally:
            os.unlink(f.name)

    def end_wine_processes(self, timeout=30):
        """Ends the test host and any program of this session still running, and waits for
        the Wine server to end, so that the next Wine process starts afresh: Wine's desktop
        process reads the monitors once, when it starts."""
        if self.host:
            self.host.close()
            self.host = None
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(10)
        self.wait_for_wineserver(timeout)

    @contextlib.contextmanager
    def every_screen_a_monitor(self):
        """Wine lists each Xinerama screen as a monitor while this lasts: its X11 driver is
        told not to use XRandR (UseXRandR "N"), through which it sees one monitor only. The
        prefix is shared by every case, so the value it had (or its absence) comes back at
        the end, whatever happened. Wine's processes are ended on both sides, since each
        reads the value as it starts."""
        previous = self.reg_query(X11_DRIVER_KEY, "UseXRandR")
        self.run([*WINE, "reg", "add", X11_DRIVER_KEY, "/v", "UseXRandR", "/t", "REG_SZ",
                  "/d", "N", "/f"])
        try:
            self.end_wine_processes()
            yield
        finally:
            self.end_wine_processes()
            if previous is None:
                self.run([*WINE, "reg", "delete", X11_DRIVER_KEY, "/v", "UseXRandR", "/f"])
            else:
                self.run([*WINE, "reg", "add", X11_DRIVER_KEY, "/v", "UseXRandR", "/t",
                          previous[0], "/d", previous[1], "/f"])
            log(f"UseXRandR restored to {previous}")

    # -- X --------------------------------------------------------------------------------

    def xdotool(self, *arguments):
        return self.run(["xdotool", *map(str, arguments)], check_rc=False).stdout

    def windows_named(self, name):
        """Mapped windows with exactly this title (a dialog's window exists, unmapped,
        before its initialisation has run)."""
        return self.xdotool("search", "--onlyvisible", "--name", f"^{name}$").split()

    def wait_window(self, name, timeout=15):
        found = poll(lambda: self.windows_named(name), timeout)
        check(found, f'no "{name}" window within {timeout} s')
        return found[0]

    def window_geometry(self, window):
        """(x, y, width, height) of an X window."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def focus(self, window):
        """Gives the window the keyboard focus, and checks that it has it."""
        def focused():
            self.xdotool("windowfocus", "--sync", window)
            return self.xdotool("getwindowfocus").strip() == str(window)
        check(poll(focused, 10, 0.2), f"window {window} does not take the focus")

    def screenshot(self):
        """The primary screen's area of the root window."""
        image = self.root_screenshot()
        if (image.width, image.height) == self.screen:
            return image
        width, height = self.screen
        row = image.width * 3
        rgb = b"".join(image.rgb[y * row:y * row + width * 3] for y in range(height))
        return Image(width, height, rgb)

    def root_screenshot(self, attempts=5):
        """The whole root window, every screen's area. xwd looks at every window to find the
        visuals on the screen, and fails (BadWindow) when one of them is destroyed meanwhile:
        such an attempt is made again, a few times."""
        width, height = self.root_size
        for _ in range(attempts):
            xwd = subprocess.Popen(["xwd", "-root", "-silent", "-display", self.xvfb.display],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"],
                                 stdin=xwd.stdout, capture_output=True, timeout=30).stdout
            xwd.stdout.close()
            error = xwd.stderr.read().decode(errors="replace").strip()
            xwd.stderr.close()
            xwd.wait(30)
            if xwd.returncode == 0 and len(rgb) == width * height * 3:
                return Image(width, height, rgb)
        raise Failure(f"no screenshot in {attempts} attempts: xwd exited with "
                      f"{xwd.returncode} ({error or 'no message'}), {len(rgb)} bytes of "
                      f"{width * height * 3}")

    def save(self, image, name):
        """Keeps a screenshot among the artifacts, when there is a folder for them."""
        if self.artifacts:
            os.makedirs(self.artifacts, exist_ok=True)
            path = os.path.join(self.artifacts, name)
            image.save_png(path)
            log(f"screenshot: {path}")

    # -- the test host ------------------------------------------------------------------

    def test_host(self):
        if not self.host:
            check(self.host_program, "this session has no test host")
            self.host = TestHost(self.host_program, self.env)
        return self.host

    def restart_test_host(self):
        """A new test host process (each Wine process keeps some system values, such as the
        screen-saver-running flag, as it read them first)."""
        if self.host:
            self.host.close()
            self.host = None
        return self.test_host()


class TestHost:
    """The Windows test host, driven one command at a time over its standard input: each
    command is a line, answered by lines of facts and then "ok" or "error <why>"."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([*WINE, program], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, encoding="cp1252", errors="replace",
                                        bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\r\n"))
        self.lines.put(None)

    def command(self, text, timeout=30):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        replies = []
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise Failure(f"test host: no answer to {text!r}")
            if line is None:
                raise Failure(f"test host ended during {text!r}")
            if line == "ok":
                return replies
            if line.startswith("error"):
                raise Failure(f"test host: {text!r}: {line}")
            replies.append(line)

    def value(self, text, key):
        for line in self.command(text):
            if line.startswith(key + " "):
                return line[len(key) + 1:]
        raise Failure(f"test host: {text!r} gave no {key}")

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.wait(10)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait(10)
        self.process.stdin.close()
        self.process.stdout.close()


# ---------------------------------------------------------------------------------------
# Running one case of a driver


class PlainSession:
    """For a case that only reads files: no X server, no Wine."""

    def __init__(self, scr, host=None, name="session", artifacts=None):
        self.scr, self.host_program, self.name, self.artifacts = scr, host, name, artifacts
        self.env = dict(os.environ)

    run = Session.run


# The exit code of a case that cannot run because the Windows build is missing; ctest takes
# it as "skipped" (SKIP_RETURN_CODE).
NOT_RUN = 77


def driver_arguments(cases, description, inputs):
    """The command line every case driver shares: --list prints the case names for ctest
    and ends the driver, else the one case named is to run. inputs: the driver's own options,
    (flag, help text) pairs; --artifacts is the folder for screenshots."""
    parser = argparse.ArgumentParser(description=description)
    for flag, text in inputs:
        parser.add_argument(flag, help=text)
    parser.add_argument("--artifacts")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("case", nargs="?")
    args = parser.parse_args()
    if args.list:
        print(";".join(cases))
        sys.exit(0)
    if args.case not in cases:
        parser.error(f"unknown case {args.case!r}")
    return args


def run_case(name, body):
    """Runs one case: exit code 0 when body() passed, 1 when it failed with a Failure (which
    is logged). A ctest timeout's SIGTERM still runs the case's clean-up."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    started = time.monotonic()
    try:
        body()
    except Failure as failure:
        log(f"FAILED {name}: {failure}")
        return 1
    log(f"passed {name} in {time.monotonic() - started:.1f} s")
    return 0


def stop_process(process, grace=10):
    """Ends a process of the tests: SIGTERM, then after grace seconds SIGKILL."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(10)


def main(cases, description, needs_no_wine=(), needs_no_glx=(), session_options=None):
    """The command line of a case driver of the Windows build: --list prints the case names
    for ctest, else the one case named runs. Exit code 0 when it passed, 1 when it failed,
    NOT_RUN when the Windows build it needs is missing. session_options: further Session
    arguments of some cases, by name."""
    args = driver_arguments(cases, description, [("--scr", None), ("--host", None)])
    for path in (args.scr, args.host):
        if not path or not os.path.exists(path):
            log(f"not run: {path} is missing; build the Windows preset first")
            return NOT_RUN
    options = dict(scr=args.scr, host=args.host, name=args.case, artifacts=args.artifacts)

    def body():
        if args.case in needs_no_wine:
            cases[args.case](PlainSession(**options))
        else:
            options.update((session_options or {}).get(args.case, {}))
            with Session(glx=args.case not in needs_no_glx, **options) as session:
                cases[args.case](session)

    return run_case(args.case, body)
