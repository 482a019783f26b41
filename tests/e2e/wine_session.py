"""The Wine session of the end-to-end tests: the real prismora.scr under Wine in an X server
of its own (display.py), the shared Wine prefixes, registry values of any type, and the
protocol of the small Windows test host. The picture measures are in pictures.py, what
every driver shares in cases.py. The case drivers beside this file and the Wine benchmarks
in bench/ import these; nothing here decides what a case expects.

Every wait is bounded. The Wine prefixes are shared by every test run on the machine:
$WINEPREFIX (else ~/.cache/prismora/wine) and, for sessions that may run side by side,
the same path with "-2" and so on ($PRISMORA_E2E_PREFIXES of them, 2 unless set), or the
prefixes $PRISMORA_E2E_PREFIXES names, a list of paths separated by ":". A session
holds the lock file beside one prefix for its whole run, so sessions take turns on each
prefix's Wine server, and each waits for the previous server of its prefix to end.
"""
import contextlib
import fcntl
import os
import queue
import random
import re
import shlex
import shutil
import subprocess
import tempfile
import threading
import time

from cases import (NOT_RUN, Failure, ProcessExpectations, check, driver_arguments, log,  # noqa: F401
                   poll, run_case, stop_process)
from display import SCREEN, Image, Xvfb, cropped, root_screenshot  # noqa: F401
from pictures import (backdrop_shown, changed_fraction,  # noqa: F401
                      content_fraction, disc_points, is_red, luma, mirror_match, outline_score,
                      picture_changes, red_outline, screen_disc_points, symmetric_picture)
from wine_env import DEFAULT_PREFIX, WINE, WINEBOOT, wine_environment  # noqa: F401

SCREEN_SAVERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Screen Savers"
OWN_KEY = r"HKCU\Software\Orvik\Glintbox"
X11_DRIVER_KEY = r"HKCU\Software\Wine\X11 Driver"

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
                                              or DEFAULT_PREFIX))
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


# ---------------------------------------------------------------------------------------
# Registry values of any type, as a .reg file of Windows Registry Editor 5 (UTF-16) writes them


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
    """A REG_SZ holding the text, any characters, with its terminating NUL."""
    return RegValue("REG_SZ", '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"')


def reg_expand_sz(text):
    """A REG_EXPAND_SZ holding the text and a NUL: UTF-16 units, as the file stores it."""
    return reg_hex(2, (text + "\0").encode("utf-16-le"))


def reg_binary(data):
    return reg_hex(3, data)


def reg_qword(number):
    return reg_hex(11, (number & (2**64 - 1)).to_bytes(8, "little"))


# ---------------------------------------------------------------------------------------
# The session: one X server, the Wine environment, the processes of one case


class Session(ProcessExpectations):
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

    def expect_running(self, process, seconds, what, window="SaverWindow"):
        """The saver keeps running, its window shown (window None: any window or none), for
        the whole observation time after `what`. Without a window manager Wine spends two
        seconds destroying a top-level window (it waits for a withdrawal no manager
        confirms), so a wrong close of the full-screen saver shows only after that: observe
        it for longer."""
        self.watched_window = window
        try:
            ProcessExpectations.expect_running(self, process, seconds, what)
        finally:
            self.watched_window = None

    def still_shown(self):
        window = getattr(self, "watched_window", None)
        return window is None or bool(self.windows_named(window))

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
        lines = ["Windows Registry Editor Version 5.00", "", f"[-{full(OWN_KEY)}]", ""]
        if use_mirrors is not None:
            lines += [f"[{full(OWN_KEY)}]", f'"UseMirrors"={data(use_mirrors)}', ""]
        lines.append(f"[{full(SCREEN_SAVERS_KEY)}]")
        for name, value in (("Password Delay", password_delay),
                            ("Mouse Threshold", mouse_threshold)):
            lines.append(f'"{name}"=-' if value is None else f'"{name}"={data(value)}')
        # UTF-16 with its byte-order mark, so that any text reaches the registry as it is.
        with tempfile.NamedTemporaryFile("w", suffix=".reg", encoding="utf-16", delete=False) as f:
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
        return cropped(self.root_screenshot(), self.screen)

    def root_screenshot(self, attempts=5):
        """The whole root window, every screen's area (retried as display.py does)."""
        return root_screenshot(self.xvfb.display, *self.root_size, attempts=attempts)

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
