"""Headless Wayland compositors for the end-to-end tests and the benchmark of
prismora-wayland: weston (xdg-shell only, no layer shell) and sway (wlroots, the layer
shell). Every compositor the tests and the benchmark start is started here.

- Weston runs as this process's user (root on the test machines) on its headless backend
  with the pixman renderer; --debug offers the screenshooter, which weston-screenshooter
  asks for.
- Sway refuses to run as root, so it runs as the unprivileged user 65534, and so does every
  client started on it (the program included, whose binary that user must be able to read);
  grim takes its screenshots, wtype types into it (the virtual keyboard), and
  virtual_pointer, built beside these tests, moves and clicks a pointer of its own in it
  (the wlroots virtual pointer). Its outputs are HEADLESS-1, sized by the configuration the
  harness writes, and those add_output makes.

Each has a runtime folder of its own (mode 0700, owned by the user it runs as) in which its
socket, its log, the clients' output and the screenshots are kept; it is waited for
(bounded) until it takes clients and shows its outputs. stop() (or the end of a with block)
ends every process started on it, each with its whole process group, then the compositor
with its own helpers, and removes the folder, whatever happened before.
"""
import glob
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
from cases import Failure, check, poll  # noqa: E402 (tests/e2e)
from hud import hud_env, hud_rates  # noqa: E402 (tests/e2e)
from frames import read_png  # noqa: E402 (tests/web)

# The unprivileged user sway and its clients run as (nobody on Debian).
SWAY_USER = 65534
READY_TIMEOUT = 30


def stop_group(process, grace=5):
    """Ends a process started in a session of its own and everything in its process group:
    SIGTERM, then SIGKILL after grace seconds. Members of the group are signalled even when
    the leader has ended already."""
    for sent in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sent)
        except ProcessLookupError:
            pass
        try:
            process.wait(grace)
            # The leader has ended; what remains of its group goes with the SIGKILL.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            return
        except subprocess.TimeoutExpired:
            continue
    process.wait(10)


def process_group(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[2])
    except (OSError, IndexError, ValueError):
        return None


class Client:
    """A process started on a compositor, its output (standard output and error together)
    kept in a file of the compositor's folder."""

    def __init__(self, process, log):
        self.process, self.log = process, log
        self.pid = process.pid

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def poll(self):
        return self.process.poll()

    def wait(self, timeout):
        return self.process.wait(timeout)

    def send_signal(self, number):
        self.process.send_signal(number)

    @property
    def returncode(self):
        return self.process.returncode


class Compositor:
    name = "compositor"
    uid = None  # the user it runs as, None: this process's

    def __init__(self, size=(1280, 720), timeout=READY_TIMEOUT):
        self.size = size
        self.clients = []
        self.process = None
        self.socket = None
        self.folder = tempfile.mkdtemp(prefix=f"prismora-{self.name}-")
        os.chmod(self.folder, 0o700)
        self.own(self.folder)
        self.log = open(os.path.join(self.folder, f"{self.name}.log"), "w+b")
        try:
            self.launch()
            self.wait_until_ready(timeout)
        except BaseException:
            self.stop()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def own(self, path):
        """The file or folder becomes the compositor's user's."""
        if self.uid is not None:
            os.chown(path, self.uid, self.uid)

    def run_as(self):
        """The command prefix that runs a program as the compositor's user."""
        if self.uid is None:
            return []
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.uid}", "--clear-groups"]

    def base_env(self):
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": self.folder,
                "HOME": self.folder, "LANG": "C.UTF-8"}

    def env(self, extra=None):
        """The environment of a client: the compositor's socket, llvmpipe's threads (2 unless
        this process was given LP_NUM_THREADS)."""
        env = dict(self.base_env(), WAYLAND_DISPLAY=self.socket,
                   LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"))
        env.update(extra or {})
        return env

    def folder_of_its_own(self, prefix):
        """A new folder in the runtime folder that the compositor's user may write into."""
        folder = tempfile.mkdtemp(prefix=prefix, dir=self.folder)
        os.chmod(folder, 0o755)
        self.own(folder)
        return folder

    def start(self, command, env=None, stdin=subprocess.DEVNULL):
        """A client of the compositor, run as its user, in a process group of its own."""
        log = tempfile.TemporaryFile(dir=self.folder)
        process = subprocess.Popen([*self.run_as(), *command], env=self.env(env), stdin=stdin,
                                   stdout=log, stderr=subprocess.STDOUT, cwd=self.folder,
                                   start_new_session=True)
        client = Client(process, log)
        self.clients.append(client)
        return client

    def run(self, command, env=None, timeout=60):
        """A client run to its end: (status, standard output, standard error)."""
        try:
            done = subprocess.run([*self.run_as(), *command], env=self.env(env),
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  cwd=self.folder, timeout=timeout, start_new_session=True)
        except subprocess.TimeoutExpired:
            raise Failure(f"{command[0]} did not end within {timeout} s")
        return done.returncode, done.stdout, done.stderr

    def launch_process(self, command, env):
        self.process = subprocess.Popen([*self.run_as(), *command], env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, cwd=self.folder,
                                        start_new_session=True)

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-3000:]

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def wait_until_ready(self, timeout):
        def ready():
            check(self.alive(), f"{self.name} ended ({self.process.returncode}):\n"
                                f"{self.output()}")
            return self.ready()
        check(poll(ready, timeout, 0.1), f"{self.name} was not ready within {timeout} s:\n"
                                         f"{self.output()}")

    def screenshot(self, output=None):
        """What an output shows (the whole screen unless named), as a frames.Frame,
        top row first."""
        raise NotImplementedError

    def kill(self):
        """The compositor goes away at once (SIGKILL), its clients left running."""
        os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait(10)

    def processes(self):
        """Ids of the running processes whose runtime folder is the compositor's: its clients,
        also those another client started in a session of their own (swayidle's command)."""
        found = []
        marker = f"XDG_RUNTIME_DIR={self.folder}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
        return found

    def stop(self):
        for client in reversed(self.clients):
            stop_group(client.process)
            client.log.close()
        self.clients = []
        # What the clients started and left (not the compositor and its helpers, its process
        # group, which go next).
        for pid in self.processes():
            if self.process is None or process_group(pid) != self.process.pid:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        if self.process is not None:
            # A stopped compositor (SIGSTOP in a case) cannot act on SIGTERM.
            try:
                os.killpg(self.process.pid, signal.SIGCONT)
            except ProcessLookupError:
                pass
            stop_group(self.process)
            self.process = None
        if not self.log.closed:
            self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class Weston(Compositor):
    """Headless weston 10 with its desktop shell: full-screen and ordinary toplevels, no
    layer shell, no virtual input."""
    name = "weston"

    def launch(self):
        self.socket = "prismora-weston"
        self.launch_process(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             f"--width={self.size[0]}", f"--height={self.size[1]}", f"--socket={self.socket}",
             "--idle-time=0", "--no-config"], self.base_env())

    def ready(self):
        # Its socket, then its screen: the screenshooter answers once the output is there.
        if not os.path.exists(os.path.join(self.folder, self.socket)):
            return False
        return self.try_screenshot() is not None

    def try_screenshot(self):
        shots = self.folder_of_its_own("shot-")
        try:
            done = subprocess.run(["weston-screenshooter"], env=self.env(), cwd=shots,
                                  capture_output=True, timeout=30)
            saved = glob.glob(os.path.join(shots, "*.png"))
            if done.returncode != 0 or len(saved) != 1:
                return None
            return read_png(saved[0])
        finally:
            shutil.rmtree(shots, ignore_errors=True)

    def screenshot(self, output=None):
        check(output is None, "weston's screenshooter takes the whole screen only")
        for _ in range(5):
            frame = self.try_screenshot()
            if frame:
                return frame
            check(self.alive(), f"weston ended:\n{self.output()}")
        raise Failure("weston-screenshooter saved no screenshot in 5 attempts")


class Sway(Compositor):
    """Headless sway 1.7 with one output, HEADLESS-1 of the given size, as user 65534."""
    name = "sway"
    uid = SWAY_USER

    def launch(self):
        self.ipc = None
        config = os.path.join(self.folder, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\n"
                    f"output HEADLESS-1 mode {self.size[0]}x{self.size[1]} position 0 0\n"
                    "default_border none\n"
                    "default_floating_border none\n"
                    "focus_follows_mouse no\n"
                    "mouse_warping none\n")
        self.own(config)
        self.launch_process(["sway", "--config", config],
                            dict(self.base_env(), WLR_BACKENDS="headless",
                                 WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1"))
        self.keyboard = None

    def ready(self):
        sockets = [s for s in glob.glob(os.path.join(self.folder, "wayland-*"))
                   if not s.endswith(".lock")]
        ipc = glob.glob(os.path.join(self.folder, "sway-ipc.*.sock"))
        if not (sockets and ipc):
            return False
        self.socket, self.ipc = os.path.basename(sockets[0]), ipc[0]
        try:
            first = [o for o in self.outputs() if o["name"] == "HEADLESS-1"]
        except Failure:
            return False
        return bool(first) and first[0]["rect"]["width"] == self.size[0]

    def env(self, extra=None):
        env = super().env(extra)
        if self.ipc:
            env["SWAYSOCK"] = self.ipc
        return env

    def swaymsg(self, *arguments):
        """A command of sway's (or -t TYPE): the reply, read from its JSON; a failed command
        is a Failure."""
        status, out, err = self.run(["swaymsg", "--raw", *arguments], timeout=30)
        check(status == 0, f"swaymsg {' '.join(arguments)} failed ({status}): {out}{err}")
        reply = json.loads(out)
        if isinstance(reply, list) and reply and isinstance(reply[0], dict) and \
                "success" in reply[0]:
            check(all(r["success"] for r in reply), f"swaymsg {' '.join(arguments)}: {reply}")
        return reply

    def outputs(self):
        return self.swaymsg("-t", "get_outputs")

    def layout_size(self):
        """The box of every output together, in layout pixels."""
        outputs = self.outputs()
        return (max(o["rect"]["x"] + o["rect"]["width"] for o in outputs),
                max(o["rect"]["y"] + o["rect"]["height"] for o in outputs))

    def add_output(self, size):
        """One more headless output, of the given size, to the right of the others: its
        name."""
        before = {o["name"] for o in self.outputs()}
        right = self.layout_size()[0]
        self.swaymsg("create_output")
        added = [o["name"] for o in self.outputs() if o["name"] not in before]
        check(len(added) == 1, f"create_output made {added}")
        self.swaymsg("output", added[0], "mode", f"{size[0]}x{size[1]}", "position", str(right),
                     "0")
        check(poll(lambda: [o for o in self.outputs() if o["name"] == added[0] and
                            o["rect"]["width"] == size[0]], 10, 0.1),
              f"{added[0]} did not take the size {size}")
        return added[0]

    def windows(self):
        """The toplevels of the tree: each one's app id, title, rectangle, process, workspace,
        whether sway counts it visible and whether it floats."""
        found = []

        def walk(node, workspace):
            if node.get("type") == "workspace":
                workspace = node.get("name")
            if node.get("app_id") is not None or node.get("pid"):
                found.append(dict(app_id=node.get("app_id"), name=node.get("name"),
                                  rect=node["rect"], pid=node.get("pid"), workspace=workspace,
                                  visible=node.get("visible"),
                                  floating=node.get("type") == "floating_con"))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, workspace)
        walk(self.swaymsg("-t", "get_tree"), None)
        return found

    def screenshot(self, output=None):
        shots = self.folder_of_its_own("shot-")
        path = os.path.join(shots, "screen.png")
        try:
            for _ in range(5):
                status, _, err = self.run(["grim", *(["-o", output] if output else []), path],
                                          timeout=30)
                if status == 0 and os.path.exists(path):
                    return read_png(path)
                check(self.alive(), f"sway ended:\n{self.output()}")
            raise Failure(f"grim saved no screenshot in 5 attempts: {err.strip()}")
        finally:
            shutil.rmtree(shots, ignore_errors=True)

    # -- input ------------------------------------------------------------------------------

    def hold_keyboard(self):
        """A virtual keyboard that stays while the compositor runs, so that the seat has a
        keyboard before the program starts: one made only for a key (as wtype makes it) can
        send the key before a client has asked for its keyboard, and the key is lost. The
        holder is a wtype that waits an hour before its key; it is ended with the rest."""
        if self.keyboard is None:
            self.keyboard = self.start(["wtype", "-s", "3600000", "-k", "Shift_L"])
            check(poll(lambda: self.seat_has("keyboard"), 10, 0.05),
                  "the seat has no keyboard 10 s after wtype started")

    def seat_has(self, kind):
        seats = self.swaymsg("-t", "get_seats")
        return any(d.get("type") == kind for s in seats for d in s.get("devices", []))

    def keys(self, *names):
        """Keys typed, pressed and released one after another (X keysym names: a, q, Escape)."""
        command = ["wtype"]
        for name in names:
            command += ["-k", name]
        status, _, err = self.run(command, timeout=30)
        check(status == 0, f"wtype {' '.join(names)} failed ({status}): {err.strip()}")

    def pointer(self, program):
        """The tests' virtual pointer (the virtual_pointer program), ready to move."""
        return VirtualPointer(self, program)


class VirtualPointer:
    """A pointer device of the tests' own on sway's seat, for as long as the compositor
    runs (it is one of its clients)."""

    def __init__(self, sway, program):
        self.sway = sway
        self.seen = {}
        self.client = sway.start([os.path.abspath(program)], stdin=subprocess.PIPE)
        self.expect_reply("ready")
        check(poll(lambda: sway.seat_has("pointer"), 10, 0.05),
              "the seat has no pointer 10 s after the virtual pointer was made")

    def expect_reply(self, word, timeout=15):
        """Waits (bounded) for the next reply of the program, counted in its output."""
        def replied():
            check(self.client.poll() is None,
                  f"virtual_pointer ended ({self.client.returncode}): {self.client.output()}")
            return self.client.output().split().count(word) > self.seen.get(word, 0)
        check(poll(replied, timeout, 0.02),
              f"virtual_pointer did not say {word!r} within {timeout} s: "
              f"{self.client.output()}")
        self.seen[word] = self.seen.get(word, 0) + 1

    def command(self, line):
        self.client.process.stdin.write((line + "\n").encode())
        self.client.process.stdin.flush()
        self.expect_reply("ok")

    def to(self, x, y):
        """To pixel x, y of the layout (of every output together)."""
        width, height = self.sway.layout_size()
        self.command(f"to {x} {y} {width} {height}")

    def by(self, dx, dy):
        self.command(f"by {dx} {dy}")

    def click(self):
        self.command("click")


def cpu_seconds(pid):
    """User and system time of a process, all its threads included."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class FrameCounter:
    """Mesa's HUD counting a process's presented frames into a folder the compositor's user
    may write (in its runtime folder, removed with it). The HUD writes a figure (frames a
    second since its last figure) at a frame, once a period has passed since the last: no
    frames, no figures. Pass env to the process; the HUD draws nothing on the picture."""
    PERIOD = 0.5

    def __init__(self, compositor):
        self.folder = compositor.folder_of_its_own("hud-")
        self.env = hud_env(self.folder, self.PERIOD, visible=False)

    def rates(self):
        return hud_rates(self.folder)

    def wait(self, count, timeout):
        """Waits (bounded) until the HUD has written count figures."""
        check(poll(lambda: len(self.rates()) >= count, timeout, 0.1),
              f"Mesa's HUD wrote {len(self.rates())} figures, not {count}, within {timeout} s")


def measured(process_pid, counter, seconds):
    """The frames the HUD counted and the CPU seconds the process took over the next seconds:
    (figures written, frames counted, share of a core). A figure written at the start of the
    window may count a frame drawn before it; at most one such."""
    figures = len(counter.rates())
    cpu = cpu_seconds(process_pid)
    started = time.monotonic()
    time.sleep(seconds)
    taken = cpu_seconds(process_pid) - cpu
    elapsed = time.monotonic() - started
    new = counter.rates()[figures:]
    return len(new), sum(new) * FrameCounter.PERIOD, taken / elapsed
