"""Headless Chromium driven over its DevTools pipe, for the browser page's cases and its
benchmark: no test framework and nothing from a package registry, only the protocol's
JSON messages on the two file descriptors Chromium reads and writes with
--remote-debugging-pipe (3 in, 4 out, each message ended by a NUL byte).

WebGL runs on SwiftShader, Chromium's CPU renderer, so no GPU is needed. Chromium is the one
on PATH (Debian's `chromium`) or the one $PRISMORA_CHROMIUM names. Pages are served by a
static server of the session's own on 127.0.0.1, or opened from file:// addresses.
"""
import base64
import contextlib
import fcntl
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# What every driver shares (failures, checks, the log) comes from the end-to-end harness.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from cases import Failure, check, log  # noqa: E402,F401


def chromium_program():
    named = os.environ.get("PRISMORA_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise Failure("no chromium on PATH (tools/setup.sh installs Debian's); or set "
                  "PRISMORA_CHROMIUM to one")


# Chromium's own software WebGL, without a GPU or a display.
WEBGL_FLAGS = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
QUIET_FLAGS = ["--no-first-run", "--no-default-browser-check", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--disable-extensions",
               "--mute-audio", "--hide-scrollbars", "--force-device-scale-factor=1"]


class StaticServer:
    """The folder over HTTP on 127.0.0.1 (a port the system picks), as any static host
    serves it. headers: sent with every answer (a host's Content-Security-Policy); hold: a
    file name and a threading.Event, that file's answer waiting until the event is set (a
    slow line)."""

    def __init__(self, folder, headers=None, hold=None):
        handler = functools.partial(QuietHandler, directory=folder, extra_headers=headers,
                                    hold=hold)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.root = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *arguments, extra_headers=None, hold=None, **options):
        self.extra_headers = extra_headers or {}
        self.hold = hold
        super().__init__(*arguments, **options)

    def do_GET(self):
        if self.hold and self.path.split("?")[0].lstrip("/") == self.hold[0]:
            self.hold[1].wait(120)
        super().do_GET()

    def end_headers(self):
        for name, value in self.extra_headers.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *arguments):
        pass


class Browser:
    """One headless Chromium with a user-data folder of its own, and one page in it."""

    def __init__(self, size=(1280, 720), flags=(), log_path=None, timeout=60):
        self.profile = tempfile.mkdtemp(prefix="prismora-chromium-")
        arguments = [chromium_program(), "--headless=new", "--remote-debugging-pipe",
                     f"--user-data-dir={self.profile}", f"--window-size={size[0]},{size[1]}"]
        arguments += WEBGL_FLAGS + QUIET_FLAGS + list(flags)
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root; as anyone else it stays on.
            arguments.append("--no-sandbox")
        arguments.append("about:blank")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def descriptors():
            # Above 4 first, so that neither end is overwritten by the other's move.
            reading, writing = os.dup(to_browser_read) + 0, os.dup(from_browser_write) + 0
            reading, writing = fcntl.fcntl(reading, fcntl.F_DUPFD, 10), fcntl.fcntl(
                writing, fcntl.F_DUPFD, 10)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.log_file = open(log_path or os.devnull, "ab")
        # Chromium keeps its crash reports' database under $XDG_CONFIG_HOME whatever the
        # user-data folder: there it goes with the profile.
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.profile, "config"))
        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=self.log_file,
                                        stderr=self.log_file, preexec_fn=descriptors,
                                        pass_fds=(3, 4), start_new_session=True, env=env)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.next_id = 0
        self.replies = {}
        self.events = queue.Queue()
        self.arrived = threading.Condition()
        self.reader = threading.Thread(target=self.read_messages, daemon=True)
        self.reader.start()
        self.session = None
        try:
            self.attach(timeout)
        except BaseException:
            self.close()
            raise

    # -- the protocol ------------------------------------------------------------------

    def read_messages(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.from_browser, 1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                with self.arrived:
                    self.replies[None] = "closed"
                    self.arrived.notify_all()
                return
            pending += chunk
            while b"\0" in pending:
                text, pending = pending.split(b"\0", 1)
                message = json.loads(text)
                if "id" in message:
                    with self.arrived:
                        self.replies[message["id"]] = message
                        self.arrived.notify_all()
                else:
                    self.events.put(message)

    def command(self, method, params=None, session=True, timeout=60):
        self.next_id += 1
        number = self.next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.to_browser, data):]
        deadline = time.monotonic() + timeout
        with self.arrived:
            while number not in self.replies:
                if None in self.replies:
                    raise Failure(f"chromium closed its pipe during {method}")
                left = deadline - time.monotonic()
                check(left > 0, f"no answer to {method} within {timeout} s")
                self.arrived.wait(left)
            reply = self.replies.pop(number)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def attach(self, timeout):
        deadline = time.monotonic() + timeout
        while True:
            targets = self.command("Target.getTargets", session=False)["targetInfos"]
            pages = [t for t in targets if t["type"] == "page"]
            if pages:
                break
            check(time.monotonic() < deadline, "chromium opened no page")
            time.sleep(0.1)
        self.session = self.command("Target.attachToTarget",
                                    {"targetId": pages[0]["targetId"], "flatten": True},
                                    session=False)["sessionId"]
        self.command("Page.enable")
        self.command("Runtime.enable")

    # -- the page -----------------------------------------------------------------------

    def before_every_page(self, script):
        """Runs the script in every page this tab loads from now on, before its own."""
        self.command("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def open(self, address):
        self.command("Page.navigate", {"url": address})

    def evaluate(self, expression, timeout=60):
        result = self.command("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                   "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise Failure(f"the page's script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """The first truthy value of the expression within timeout seconds."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except Failure:
                value = None  # the page may be between documents
            if value:
                return value
            check(time.monotonic() < deadline, f"{what}: not within {timeout} s")
            time.sleep(0.1)

    def state(self):
        return self.evaluate("document.body ? document.body.dataset.state : ''")

    def canvas_pixels(self):
        """The show's drawing buffer: (width, height, RGB bytes top row first)."""
        value = self.evaluate(CANVAS_PIXELS, timeout=120)
        check(value, "the page has no WebGL canvas to read")
        return value["width"], value["height"], base64.b64decode(value["rgb"])

    def resize(self, width, height, pixel_ratio=1):
        self.command("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": pixel_ratio,
                      "mobile": False})

    def emulate_media(self, **features):
        """Media features as a user's settings give them, e.g. prefers_reduced_motion="reduce"."""
        self.command("Emulation.setEmulatedMedia", {"features": [
            {"name": name.replace("_", "-"), "value": value} for name, value in features.items()]})

    def mouse(self, kind, x, y, button="none", clicks=0):
        self.command("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                                  "clickCount": clicks})

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, "left", 1)
        self.mouse("mouseReleased", x, y, "left", 1)

    def key(self, text):
        for kind in ("keyDown", "keyUp"):
            self.command("Input.dispatchKeyEvent", {"type": kind, "key": text, "text": text,
                                                    "code": f"Key{text.upper()}"})

    def screenshot(self, path):
        data = self.command("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def process_ids(self):
        """Chromium's processes: the browser and every child of it (the renderer, the GPU
        process that runs SwiftShader, the utilities)."""
        found = [self.process.pid]
        for pid in found:
            with contextlib.suppress(OSError):
                with open(f"/proc/{pid}/task/{pid}/children") as f:
                    found.extend(int(p) for p in f.read().split())
        return found

    def close(self):
        with contextlib.suppress(Exception):
            if self.session:
                self.command("Browser.close", session=False, timeout=10)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, 9)
            self.process.wait(10)
        for fd in (self.to_browser, self.from_browser):
            with contextlib.suppress(OSError):
                os.close(fd)
        self.log_file.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


# Reads the show's canvas through its own WebGL context (the page keeps its drawing buffer,
# so what it last drew is there), top row first, as RGB in base64.
CANVAS_PIXELS = r"""
(() => {
  const canvas = document.getElementById("show");
  const gl = canvas && canvas.getContext("webgl");
  if (!gl) return null;
  const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
  const rgba = new Uint8Array(width * height * 4);
  gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const from = (height - 1 - y) * width * 4, to = y * width * 3;
    for (let x = 0; x < width; ++x) {
      rgb[to + 3 * x] = rgba[from + 4 * x];
      rgb[to + 3 * x + 1] = rgba[from + 4 * x + 1];
      rgb[to + 3 * x + 2] = rgba[from + 4 * x + 2];
    }
  }
  let text = "";
  for (let i = 0; i < rgb.length; i += 0x8000)
    text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
  return {width, height, rgb: btoa(text)};
})()
"""
