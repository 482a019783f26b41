#!/usr/bin/env python3
"""End-to-end tests of the real prismora.scr under Wine, each in its own Xvfb display.

    saver_e2e.py --scr prismora.scr --host prismora_e2e_host.exe [--artifacts DIR] CASE
    saver_e2e.py --list

Each case starts its own X server, sets the registry values it needs, drives the saver with
xdotool (and, where another program is needed, with the small Windows test host), and
checks exit codes, windows, the registry and what the screen shows. Every wait is bounded.
The Wine prefix is shared ($WINEPREFIX, else ~/.cache/prismora/wine), and with it one Wine
server: a case holds a lock file beside the prefix for its whole run, so cases of every test
run on the machine take turns, and each waits for the previous Wine server to end.
"""
import argparse
import fcntl
import math
import os
import queue
import random
import re
import select
import shlex
import signal
import subprocess
import sys
import tempfile
import threading
import time

SCREEN = (1280, 720)
SCREEN_SAVERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Screen Savers"
OWN_KEY = r"HKCU\Software\Orvik\Glintbox"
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
# Screenshots


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def region(self, x0, y0, w, h):
        rows = [self.rgb[((y0 + y) * self.width + x0) * 3:((y0 + y) * self.width + x0 + w) * 3]
                for y in range(h)]
        return Image(w, h, b"".join(rows))

    def disc(self, radius, step=2):
        """Sample points (x, y) inside a disc about the picture's centre."""
        cx, cy = self.width / 2, self.height / 2
        points = []
        for y in range(0, self.height, step):
            for x in range(0, self.width // 2, step):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                if dx * dx + dy * dy <= radius * radius:
                    points.append((x, y))
        return points

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", path], input=self.rgb, check=False)


def luma(p):
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) // 1000


def content_fraction(image, points):
    """Share of points showing picture content: brighter than the dark backdrop."""
    bright = 0
    for x, y in points:
        if luma(image.pixel(x, y)) > 80 or luma(image.pixel(image.width - 1 - x, y)) > 80:
            bright += 1
    return bright / max(1, len(points))


def mirror_match(image, points, axis=None):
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


def changed_fraction(first, second, points):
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
    return p[0] >= 150 and p[1] <= 90 and p[2] <= 90


def take_prefix_lock(prefix, timeout):
    """An exclusive lock beside the Wine prefix, so that one case at a time uses its server
    (its desktop process lives on the display of the case that started it)."""
    os.makedirs(os.path.dirname(os.path.abspath(prefix)), exist_ok=True)
    lock = open(os.path.abspath(prefix) + ".e2e-lock", "a")
    deadline = time.monotonic() + timeout
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return lock
        except BlockingIOError:
            if time.monotonic() >= deadline:
                lock.close()
                raise Failure(f"the Wine prefix stayed in use by other tests for {timeout} s")
            time.sleep(0.2 + random.random() * 0.3)


def free_display_number():
    in_use = set()
    try:
        with open("/proc/net/unix") as f:
            for line in f:
                path = line.split()[-1]
                if ".X11-unix/X" in path:
                    in_use.add(path.rsplit("X", 1)[1])
    except OSError:
        pass
    for _ in range(200):
        number = random.randint(200, 899)
        if str(number) in in_use or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        return number
    raise Failure("no free X display number")


# ---------------------------------------------------------------------------------------
# The session: one X server, the Wine environment, the processes of one case


class Session:
    def __init__(self, args, glx=True):
        self.args = args
        self.glx = glx
        self.xvfb = None
        self.xvfb_pipe = None
        self.display = None
        self.processes = []
        self.host = None
        self.last_image = None
        self.hud_dir = None

    def __enter__(self):
        self.env = dict(os.environ)
        self.env.setdefault("WINEPREFIX", os.path.expanduser("~/.cache/prismora/wine"))
        self.env.setdefault("WINEDEBUG", "-all")
        self.env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
        self.env.setdefault("LP_NUM_THREADS", "2")
        self.lock = take_prefix_lock(self.env["WINEPREFIX"], 600)
        # A Wine server left from an earlier case may still serve a display that is gone.
        self.wait_for_wineserver(30)
        self.start_xvfb()
        self.env["DISPLAY"] = f":{self.display}"
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None and self.xvfb and self.xvfb.poll() is not None:
            self.xvfb_log.seek(0)
            log(f"Xvfb ended with {self.xvfb.returncode}: "
                f"{self.xvfb_log.read().decode(errors='replace')[-2000:]}")
        if kind is not None and self.args.artifacts:
            try:
                os.makedirs(self.args.artifacts, exist_ok=True)
                path = os.path.join(self.args.artifacts, f"{self.args.case}.png")
                self.screenshot().save_png(path)
                log(f"screen at failure: {path}")
            except Exception as error:  # the failure itself matters more
                log(f"no screenshot: {error}")
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(10)
        if self.host:
            self.host.close()
        # Let Wine's own helper processes end while their display still exists.
        self.wait_for_wineserver(30)
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait(10)
        if self.xvfb_pipe is not None:
            os.close(self.xvfb_pipe)
            self.xvfb_pipe = None
        self.lock.close()
        return False

    def start_xvfb(self):
        # A display number of our own: lock files are not reliable on every machine, so
        # pick a free number well above the ones people use, then wait until it is ready.
        number = free_display_number()
        read_end, write_end = os.pipe()
        command = ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0",
                   f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp", "-noreset"]
        if not self.glx:
            command += ["-extension", "GLX"]
        self.xvfb_log = tempfile.TemporaryFile()
        self.xvfb = subprocess.Popen(command, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                     stderr=self.xvfb_log)
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 20)
        reported = os.read(read_end, 64).decode().strip() if ready else ""
        # The read end stays open while the server runs: Xvfb may write the number again, and
        # a write into a closed pipe is fatal to it ("Cannot write display number to fd").
        self.xvfb_pipe = read_end
        check(reported == str(number), f"Xvfb did not start on display :{number}")
        self.display = reported

    def wait_for_wineserver(self, timeout):
        waiter = subprocess.Popen(["wineserver", "-w"], env=self.env)
        try:
            waiter.wait(timeout)
        except subprocess.TimeoutExpired:
            waiter.kill()
            waiter.wait(10)
            log("note: a Wine server is still running; going on")

    # -- processes ----------------------------------------------------------------------

    def run(self, command, timeout=60, check_rc=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check_rc and result.returncode != 0:
            raise Failure(f"{shlex.join(command)} failed: {result.stderr.strip()}")
        return result

    def start_saver(self, *arguments, hud=False):
        env = dict(self.env)
        if hud:
            self.hud_dir = tempfile.mkdtemp(prefix="prismora-hud-")
            env["GALLIUM_HUD"] = "fps"
            env["GALLIUM_HUD_DUMP_DIR"] = self.hud_dir
        process = subprocess.Popen(["wine", self.args.scr, *arguments], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        process.started = time.monotonic()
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

    def presented_frames(self):
        """Frame rates Mesa's HUD wrote for the saver started with hud=True."""
        path = os.path.join(self.hud_dir, "fps")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [float(v) for v in f.read().split()]

    # -- registry -----------------------------------------------------------------------

    def reg_query(self, key, name):
        """(type, data) of a value, or None when it does not exist."""
        result = self.run(["wine", "reg", "query", key, "/v", name], check_rc=False)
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
        use_mirrors is given, the system values only when given."""
        full = lambda key: key.replace("HKCU", "HKEY_CURRENT_USER", 1)
        lines = ["REGEDIT4", "", f"[-{full(OWN_KEY)}]", ""]
        if use_mirrors is not None:
            lines += [f"[{full(OWN_KEY)}]", f'"UseMirrors"=dword:{use_mirrors:08x}', ""]
        lines.append(f"[{full(SCREEN_SAVERS_KEY)}]")
        for name, value in (("Password Delay", password_delay),
                            ("Mouse Threshold", mouse_threshold)):
            lines.append(f'"{name}"=-' if value is None else f'"{name}"=dword:{value:08x}')
        with tempfile.NamedTemporaryFile("w", suffix=".reg", delete=False) as f:
            f.write("\r\n".join(lines) + "\r\n")
        try:
            self.run(["wine", "reg", "import", "Z:" + f.name.replace("/", "\\")])
        finally:
            os.unlink(f.name)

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

    def focus(self, window):
        """Gives the window the keyboard focus, and checks that it has it."""
        def focused():
            self.xdotool("windowfocus", "--sync", window)
            return self.xdotool("getwindowfocus").strip() == str(window)
        check(poll(focused, 10, 0.2), f"window {window} does not take the focus")

    def screenshot(self):
        xwd = subprocess.Popen(["xwd", "-root", "-silent", "-display", f":{self.display}"],
                               stdout=subprocess.PIPE)
        rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], stdin=xwd.stdout,
                             capture_output=True, timeout=30).stdout
        xwd.wait(30)
        check(len(rgb) == SCREEN[0] * SCREEN[1] * 3, "screenshot has the wrong size")
        self.last_image = Image(SCREEN[0], SCREEN[1], rgb)
        return self.last_image

    # -- the test host ------------------------------------------------------------------

    def test_host(self):
        if not self.host:
            self.host = TestHost(self)
        return self.host


class TestHost:
    """The Windows test host, driven one command at a time over its standard input."""

    def __init__(self, session):
        self.process = subprocess.Popen(["wine", session.args.host], env=session.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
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


# ---------------------------------------------------------------------------------------
# Steps shared by the cases


def warm_up(session):
    """Starts the Wine server and its desktop with the test host, so that the saver's own
    start is timed without them."""
    session.test_host().command("cursor")


def start_full_screen(session, *extra):
    """Starts /s and waits for its first picture. The pointer stays where the fresh Wine
    server believes it is, the screen centre, so movement is measured from there."""
    warm_up(session)
    saver = session.start_saver("/s", *extra)
    window = session.wait_window("SaverWindow")
    check(poll(lambda: backdrop_shown(session.screenshot()), 10, 0.05), "no frame is shown")
    saver.first_frame = time.monotonic() - saver.started
    # The sprites enter the wedge from its edge, some time into the show.
    shown = poll(lambda: content_fraction(session.screenshot(), DISC_POINTS) > 0.004, 15, 0.1)
    check(shown, "the screen shows no sprites")
    log(f"first frame {saver.first_frame:.2f} s, sprites in view "
        f"{time.monotonic() - saver.started:.2f} s after start")
    return saver, window


def expect_gone(session, saver, what):
    session.expect_exit(saver, what=f"the saver after {what}")
    check(not session.windows_named("SaverWindow"), f"the saver window is left after {what}")


def move_pointer(session, dx, dy):
    cx, cy = SCREEN[0] // 2, SCREEN[1] // 2
    session.xdotool("mousemove", cx + dx, cy + dy)


DISC_POINTS = Image(SCREEN[0], SCREEN[1], b"").disc(DISC_RADIUS * 0.95)
# How long a wrong close of the full-screen saver may take to show (see expect_running).
CLOSE_SHOWS_WITHIN = 3.5


# ---------------------------------------------------------------------------------------
# Cases: full screen


def case_saver_shows_kaleidoscope(session):
    session.registry()
    saver, window = start_full_screen(session)
    check(saver.first_frame <= 2.0, f"the first frame took {saver.first_frame:.2f} s")
    # Symmetry is judged on pictures with a fair amount of sprite in them. While the wedge
    # angle morphs (two seconds now and then) the copies do not close the circle and the
    # picture is not symmetric, so a symmetric picture must come within ten seconds.
    best = [0.0, 0.0, None]

    def symmetric_picture():
        image = session.screenshot()
        content = content_fraction(image, DISC_POINTS)
        if content < 0.03:
            return None
        match = mirror_match(image, DISC_POINTS)
        if match > best[0]:
            control = mirror_match(image, DISC_POINTS, axis=SCREEN[0] // 2 - 40)
            best[:] = [match, control, content]
        return image if match >= 0.9 else None

    first = poll(symmetric_picture, 10, 0.1)
    log(f"mirror match {best[0]:.3f} with content {best[2] or 0:.3f} "
        f"(across a line 40 pixels aside: {best[1]:.3f})")
    check(first, f"no mirror-symmetric picture within ten seconds (best {best[0]:.2f})")
    changed = poll(lambda: changed_fraction(first, session.screenshot(), DISC_POINTS) >= 0.01,
                   5, 0.25)
    check(changed, "the picture does not change within five seconds")
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press")


def screen_saver_running(session):
    """The system's screen-saver-running flag, read by a new process (each Wine process
    keeps the value it read first)."""
    if session.host:
        session.host.close()
        session.host = None
    return session.test_host().value("running", "running") == "1"


def case_saver_click_ends(session):
    # Also: the screen-saver-running flag is up while the saver runs, and down after.
    session.registry()
    saver, _ = start_full_screen(session)
    check(screen_saver_running(session), "the screen-saver-running flag is not raised")
    session.xdotool("click", "1")
    expect_gone(session, saver, "a mouse click")
    check(not screen_saver_running(session), "the screen-saver-running flag stays raised")


def case_saver_mouse_threshold(session):
    # The default threshold of 50 pixels: up to 50 on each axis does not close, 51 does.
    session.registry()
    saver, _ = start_full_screen(session)
    for dx, dy in ((50, 0), (50, 50), (0, 50), (-50, -50)):
        move_pointer(session, dx, dy)
        time.sleep(0.2)  # one mouse message each
    # A close is never taken back, so one observation covers every move.
    session.expect_running(saver, CLOSE_SHOWS_WITHIN, "moves of up to 50 pixels per axis")
    move_pointer(session, -51, 0)
    expect_gone(session, saver, "a move of 51 pixels")


def case_saver_mouse_threshold_vertical(session):
    session.registry(mouse_threshold=50)
    saver, _ = start_full_screen(session)
    move_pointer(session, 0, 51)
    expect_gone(session, saver, "a vertical move of 51 pixels")


def case_saver_ignores_alt_f4(session):
    session.registry()
    saver, window = start_full_screen(session)
    session.focus(window)
    session.xdotool("key", "alt+F4")
    session.expect_running(saver, CLOSE_SHOWS_WITHIN, "Alt+F4")
    check(session.windows_named("SaverWindow"), "the window is gone after Alt+F4")
    session.xdotool("key", "space")
    expect_gone(session, saver, "a key press following Alt+F4")


def case_saver_ignores_foreign_close(session):
    session.registry()
    saver, window = start_full_screen(session)
    # SendMessage returns once the saver has handled the message.
    state = session.test_host().value("send-close", "window")
    check(state == "alive", "a WM_CLOSE from another program closed the saver")
    session.expect_running(saver, 0.5, "a WM_CLOSE from another program")
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press following a foreign WM_CLOSE")


def outline_score(images, angle):
    """Share of points along the outline of a wedge of this angle (apex at the centre,
    first edge straight down, radius 4 at distance 5.5) that are red in some screenshot."""
    cx, cy = SCREEN[0] / 2, SCREEN[1] / 2
    radius = SCREEN[1] / 2 * 4 / 5.5
    apex = (cx, cy)
    start = (cx, cy + radius)
    end = (cx + radius * math.sin(math.radians(angle)), cy + radius * math.cos(math.radians(angle)))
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


def case_saver_mirrors_off(session):
    # "UseMirrors" 0: one unclipped wedge inside its red outline, and no mirror images.
    session.registry(use_mirrors=0)
    saver, window = start_full_screen(session)
    # Sprites drawn after the outline hide parts of it; they move on, the outline stays
    # (unless the wedge angle morphs, for two seconds now and then: then look again).
    for _ in range(3):
        shots = []
        for _ in range(6):
            shots.append(session.screenshot())
            time.sleep(0.3)
        score, angle = max((outline_score(shots, 360 / n), 360 / n) for n in range(10, 24, 2))
        if score >= 0.6:
            break
    symmetric = mirror_match(shots[0], DISC_POINTS)
    log(f"outline of the {angle:.1f} degree wedge: {score:.2f} red; mirror match {symmetric:.2f}")
    check(score >= 0.6, "no red wedge outline")
    check(symmetric < 0.7, f"the picture is mirrored ({symmetric:.2f})")
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press")


def case_saver_threshold_zero(session):
    session.registry(mouse_threshold=0)
    saver, _ = start_full_screen(session)
    move_pointer(session, 1, 0)
    expect_gone(session, saver, "a one-pixel move with a threshold of 0")


def run_password_delay(session, delay):
    # Wine reports Windows NT: past the delay no prompt is shown and the close goes ahead.
    session.registry(password_delay=delay)
    saver, window = start_full_screen(session)
    if delay:
        # Well past the delay, counted from window creation (before the first picture).
        time.sleep(delay + 0.5)
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, f"a key press with a password delay of {delay} s")


def case_saver_password_delay_passed(session):
    run_password_delay(session, 1)


def case_saver_password_delay_zero(session):
    run_password_delay(session, 0)


def case_saver_no_pixel_format(session):
    # Without GLX no pixel format exists: the message stays until the user answers it,
    # and then the run ends with exit code 0.
    session.registry()
    warm_up(session)
    saver = session.start_saver("/s")
    box = session.wait_window("Error", timeout=30)
    text = session.test_host().value("message", "message")
    check(text == "ChoosePixelFormat() failed:  Cannot find a suitable pixel format.",
          f"unexpected message {text!r}")
    # Long enough for a close of the saver window (through its activation loss) to end the
    # message box's own loop, had the window been left up behind the message.
    session.expect_running(saver, 8.0, "the message was shown", window="Error")
    check(not session.windows_named("SaverWindow"), "the saver window stays behind the message")
    check(screen_saver_running(session),
          "the screen-saver-running flag is not raised during the message")
    session.focus(box)
    session.xdotool("key", "Return")
    session.expect_exit(saver, timeout=30, what="the saver after the message")
    check(not screen_saver_running(session), "the screen-saver-running flag stays raised")


def case_resources_compiled_in(session):
    # Everything the saver needs travels inside prismora.scr, in US English.
    session.registry()
    facts = session.test_host().command(f"resources Z:{session.args.scr.replace('/', chr(92))}")
    log("\n".join(facts))
    check("string 1 Prismora screen saver" in facts, "no description string 1")
    icons = sorted(f for f in facts if f.startswith("icon "))
    check(icons == ["icon 16 16 16 4 present", "icon 32 32 16 4 present"],
          f"icon group 1 is not a 32 x 32 and a 16 x 16 image of 16 colours: {icons}")
    for name in ("JPEG_ZEZO_RGB", "JPEG_ZEZO_MASK"):
        sizes = [int(f.split()[2]) for f in facts if f.startswith(f"rcdata {name} ")]
        check(sizes and sizes[0] > 1000, f"the atlas resource {name} is missing")
    check(any(f.startswith("manifest ") for f in facts), "no application manifest")
    check(any(f.startswith("dialog 104 ") for f in facts), "no dialog 104")
    for key, value in (("FileDescription", "Prismora screen saver"), ("ProductName", "Prismora"),
                       ("FileVersion", "1.0"), ("ProductVersion", "1.0")):
        check(f"version {key} {value}" in facts, f"version information lacks {key} {value!r}")


# ---------------------------------------------------------------------------------------
# Cases: preview


def start_preview(session):
    host = session.test_host()
    hwnd = host.value("window 100 100 152 112", "hwnd")
    saver = session.start_saver("/p", hwnd, hud=True)
    child = poll(lambda: [l for l in host.command("child") if l != "child none"], 15, 0.1)
    check(child, "no saver window inside the preview host")
    parts = child[0].split()
    check(parts[2:] == ["0", "0", "152", "112", "SaverWindow"],
          f"the preview window is not 152 x 112 at (0, 0): {child[0]}")
    return host, saver


def case_preview_draws_in_host(session):
    session.registry()
    host, saver = start_preview(session)
    # Wine 8 does not bring a child window's GL picture onto the screen when its parent
    # belongs to another process, so the frames are counted where Mesa presents them.
    frames = poll(lambda: [f for f in session.presented_frames() if f > 0], 15, 0.2)
    check(frames, "the preview presents no frames")
    log(f"preview frame rates {frames}")
    # Input over the preview does nothing.
    session.xdotool("mousemove", 150, 150)
    session.xdotool("mousemove", 230, 200)
    session.xdotool("click", "1")
    session.xdotool("key", "a")
    session.expect_running(saver, 1.5, "input over the preview", window=None)
    check(host.command("child") != ["child none"], "the preview window went after input")
    check(host.value("running", "running") == "0", "a preview raised the screen-saver flag")
    host.command("destroy")
    session.expect_exit(saver, what="the preview after its host window was destroyed")


def case_preview_closes_on_wm_close(session):
    session.registry()
    host, saver = start_preview(session)
    host.command("close-child")
    session.expect_exit(saver, what="the preview after a WM_CLOSE")


def case_preview_without_window(session):
    session.registry()
    warm_up(session)
    for arguments in (["/p"], ["/p", "99999999"], ["/l:0"]):
        saver = session.start_saver(*arguments)
        session.expect_exit(saver, timeout=15, what=" ".join(arguments))


def case_no_mode_arguments(session):
    session.registry()
    warm_up(session)
    for arguments in (["/x"], ["/"], ["--s"], ["/a", "42"]):
        saver = session.start_saver(*arguments)
        session.expect_exit(saver, timeout=15, what=" ".join(arguments))
    check(session.reg_query(OWN_KEY, "UseMirrors") is None, "a run without a mode wrote settings")


# ---------------------------------------------------------------------------------------
# Cases: configuration dialog

# The dialog template, in template order: class, id, style bits beyond WS_CHILD|WS_VISIBLE,
# position and size in dialog units, text (None: any short text).
WS_CHILD, WS_VISIBLE, WS_GROUP, WS_TABSTOP = 0x40000000, 0x10000000, 0x00020000, 0x00010000
DIALOG_CONTROLS = [
    ("Button", 1, 0x1 | WS_TABSTOP, (172, 4, 50, 14), "OK"),
    ("Button", 2, 0x0 | WS_TABSTOP, (172, 23, 50, 14), "Cancel"),
    ("Static", -1, 0x0 | WS_GROUP, (7, 78, 100, 8), None),
    ("Static", -1, 0x0 | WS_GROUP, (7, 55, 53, 8), None),
    ("Static", -1, 0x0 | WS_GROUP, (7, 63, 49, 8), None),
    ("Button", 1001, 0x3 | WS_TABSTOP, (9, 14, 52, 10), "Use Mirrors"),
    ("Static", -1, 0x0 | WS_GROUP, (7, 34, 36, 8), "Version 1.0"),
]


def parse_fields(line):
    fields = {}
    head, _, text = line.partition(" text=")
    for part in head.split()[1:]:
        key, _, value = part.partition("=")
        fields[key] = value
    fields["text"] = text
    return fields


def open_dialog(session, *arguments):
    dialog_run = session.start_saver(*arguments)
    window = session.wait_window("Config dialog")
    info = session.test_host().command("dialog")
    return dialog_run, window, info


def dialog_value(info, key):
    for line in info:
        if line.startswith(key + " "):
            return line[len(key) + 1:]
    raise Failure(f"dialog description has no {key}")


def check_dialog_template(info):
    style = int(dialog_value(info, "style"), 16)
    for bit, name in ((0x80, "DS_MODALFRAME"), (0x40, "DS_SETFONT"), (0x80000000, "WS_POPUP"),
                      (0x00C00000, "WS_CAPTION"), (0x00080000, "WS_SYSMENU")):
        check(style & bit == bit, f"the dialog lacks {name}")
    check(dialog_value(info, "focus") == "1", "the focus does not start on OK")
    controls = [parse_fields(l) for l in info if l.startswith("control ")]
    check(len(controls) == len(DIALOG_CONTROLS), f"{len(controls)} controls, not 7")
    for index, (got, want) in enumerate(zip(controls, DIALOG_CONTROLS)):
        kind, ident, extra, _, text = want
        where = f"control {index + 1} ({got['text']!r})"
        check(got["class"].lower() == kind.lower(), f"{where} is a {got['class']}")
        check(int(got["id"]) in (ident, ident & 0xFFFF), f"{where} has id {got['id']}")
        style = int(got["style"], 16)
        check(style & 0xFFFF000F == WS_CHILD | WS_VISIBLE | extra,
              f"{where} has style {got['style']}")
        if text is not None:
            check(got["text"] == text, f"{where} reads {got['text']!r}, not {text!r}")
    # Positions and sizes: the dialog font's base units turn dialog units into pixels
    # (rounded as MulDiv rounds); one pair of base units must give every rectangle.
    client = [int(v) for v in dialog_value(info, "client").split()]
    rects = [[int(c[k]) for k in ("x", "y", "w", "h")] for c in controls]

    def layout(bx, by):
        across = lambda u: (u * bx + 2) // 4
        down = lambda u: (u * by + 4) // 8
        return ([across(228), down(102)],
                [[across(x), down(y), across(w), down(h)]
                 for _, _, _, (x, y, w, h), _ in DIALOG_CONTROLS])

    bases = [(bx, by) for bx in range(3, 20) for by in range(6, 40)
             if layout(bx, by) == (client, rects)]
    check(bases, f"no dialog-unit scale gives the template's layout: client {client}, {rects}")
    # Our own three lines must fit their controls in the dialog's font. ("Version 1.0" is
    # the template's own text; the font that stands in for MS Sans Serif here is wider.)
    for got in controls[2:5]:
        check(got["text"] and int(got["textw"]) <= int(got["w"]),
              f"{got['text']!r} is wider than its control ({got['textw']} > {got['w']})")


def case_config_defaults(session):
    # No own key: the box opens checked; OK creates the key with 1. The system values are
    # never written.
    session.registry()
    warm_up(session)
    dialog_run, window, info = open_dialog(session, "/c")
    check(dialog_value(info, "checked") == "1", "Use Mirrors is not checked without a key")
    check_dialog_template(info)
    session.focus(window)
    session.xdotool("key", "Return")  # Enter: OK is the default button
    session.expect_exit(dialog_run, what="the dialog after Enter")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x1"),
          "OK did not store UseMirrors 1")
    for name in ("Password Delay", "Mouse Threshold"):
        check(session.reg_query(SCREEN_SAVERS_KEY, name) is None, f'"{name}" was written')


def toggle_check_box(session, window):
    # Tab order: OK, Cancel, Use Mirrors.
    session.focus(window)
    session.xdotool("key", "Tab", "Tab", "space")


def case_config_stored_zero(session):
    # Stored 0: the box opens cleared; toggling it and leaving with OK stores 1.
    session.registry(use_mirrors=0)
    warm_up(session)
    dialog_run, window, info = open_dialog(session, "/c")
    check(dialog_value(info, "checked") == "0", "Use Mirrors is checked with UseMirrors 0")
    toggle_check_box(session, window)
    check(dialog_value(session.test_host().command("dialog"), "checked") == "1",
          "the check box does not toggle")
    session.xdotool("key", "Tab", "space")  # from the box on to OK, and press it
    session.expect_exit(dialog_run, what="the dialog after OK")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x1"),
          "OK did not store the checked box as 1")


def case_config_stored_two(session):
    # Stored 2: the box opens checked, and OK stores 1.
    session.registry(use_mirrors=2)
    warm_up(session)
    dialog_run, window, info = open_dialog(session, "/c")
    check(dialog_value(info, "checked") == "1", "Use Mirrors is not checked with UseMirrors 2")
    session.focus(window)
    session.xdotool("key", "Return")
    session.expect_exit(dialog_run, what="the dialog after Enter")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x1"),
          "OK did not store 1 for a checked box")


def case_config_leaving_without_ok(session):
    # Cancel, Escape and the caption's close button store nothing, whatever the box shows;
    # OK does.
    session.registry()
    warm_up(session)
    host = session.test_host()

    def cancel_button(window):
        session.xdotool("key", "Tab", "Tab", "space")  # from the box past OK to Cancel

    def escape(window):
        session.xdotool("key", "Escape")

    def close_button(window):
        host.command("dialog-close")

    for name, leave in (("Cancel", cancel_button), ("Escape", escape),
                        ("the close button", close_button)):
        dialog_run, window, _ = open_dialog(session, "/c")
        toggle_check_box(session, window)
        check(dialog_value(host.command("dialog"), "checked") == "0",
              "the check box does not toggle")
        leave(window)
        session.expect_exit(dialog_run, what=f"the dialog after {name}")
        check(session.reg_query(OWN_KEY, "UseMirrors") is None, f"{name} stored UseMirrors")
    # The same toggle left with OK stores the cleared box as 0.
    dialog_run, window, _ = open_dialog(session, "/c")
    toggle_check_box(session, window)
    session.xdotool("key", "Tab", "space")  # from the box on to OK, and press it
    session.expect_exit(dialog_run, what="the dialog after OK")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x0"),
          "OK did not store the cleared box as 0")


def case_config_owner(session):
    # /c:<hwnd> is owned by that window, /c by the foreground window, no argument by none.
    session.registry()
    host = session.test_host()
    hwnd = host.value("window 10 10 200 100", "hwnd")
    foreground = host.value("foreground", "foreground")
    check(foreground == hwnd, "the test host's window does not become the foreground window")
    for arguments, owner in (([f"/c:{hwnd}"], hwnd), (["/c"], hwnd), ([], "0"),
                             (["/c:x"], "0")):
        dialog_run, window, info = open_dialog(session, *arguments)
        got = dialog_value(info, "owner")
        check(got == owner, f"{arguments}: the dialog's owner is {got}, not {owner}")
        host.command("dialog-close")
        session.expect_exit(dialog_run, what=f"the dialog of {arguments}")
        host.value("foreground", "foreground")


def case_imports_only_system_libraries(session):
    # One self-contained 64-bit GUI executable: every import is a library of Windows itself.
    dump = session.run(["x86_64-w64-mingw32-objdump", "-p", session.args.scr]).stdout
    imports = sorted(line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                     if "DLL Name:" in line)
    log(f"imports {imports}")
    system = {"kernel32.dll", "user32.dll", "gdi32.dll", "opengl32.dll", "glu32.dll",
              "advapi32.dll", "msvcrt.dll"}
    check(imports and set(imports) <= system, f"imports beyond the system libraries: {imports}")
    check("(Windows GUI)" in dump, "not a Windows GUI program")
    check("PE32+" in dump, "not a 64-bit executable")


CASES = {name[len("case_"):]: function for name, function in sorted(globals().items())
         if name.startswith("case_")}
NEEDS_NO_GLX = {"saver_no_pixel_format"}
NEEDS_NO_WINE = {"imports_only_system_libraries"}


class PlainSession:
    """For a case that only reads files: no X server, no Wine."""

    def __init__(self, args):
        self.args = args
        self.env = dict(os.environ)

    run = Session.run


def main(cases=None, description=None, needs_no_wine=None, needs_no_glx=None):
    """Runs one case named on the command line; other drivers pass their own case table."""
    cases = CASES if cases is None else cases
    needs_no_wine = NEEDS_NO_WINE if needs_no_wine is None else needs_no_wine
    needs_no_glx = NEEDS_NO_GLX if needs_no_glx is None else needs_no_glx
    parser = argparse.ArgumentParser(description=description or __doc__.splitlines()[0])
    parser.add_argument("--scr")
    parser.add_argument("--host")
    parser.add_argument("--artifacts")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("case", nargs="?")
    args = parser.parse_args()
    if args.list:
        print(";".join(cases))
        return 0
    if args.case not in cases:
        parser.error(f"unknown case {args.case!r}")
    for path in (args.scr, args.host):
        if not path or not os.path.exists(path):
            log(f"missing {path}: build the Windows preset first")
            return 1
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # a ctest timeout still cleans up
    started = time.monotonic()
    try:
        if args.case in needs_no_wine:
            cases[args.case](PlainSession(args))
        else:
            with Session(args, glx=args.case not in needs_no_glx) as session:
                cases[args.case](session)
    except Failure as failure:
        log(f"FAILED {args.case}: {failure}")
        return 1
    log(f"passed {args.case} in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
