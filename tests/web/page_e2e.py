"""End-to-end cases of the browser page: the built page (prismora.js, page.js, index.html)
in headless Chromium on SwiftShader, served from 127.0.0.1 or opened from its folder, its
frames against render_show's; and the OpenGL 1.1 layer's frames on Mesa's GLES 2 (es2_show)
against render_show's on Mesa's OpenGL.

    page_e2e.py --web BUILD/web --render-show PROGRAM --es2-show PROGRAM [--artifacts DIR] CASE
    page_e2e.py --list
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import frames  # noqa: E402
from chromium_session import Browser, Failure, StaticServer, check, log  # noqa: E402
from cases import NOT_RUN, driver_arguments, run_case  # noqa: E402

SEED = 1766000123

# Colour clears are frames (the renderer clears colour once per frame, the still's hidden
# steps included); each is stamped with the counter the page read last before it, the
# pacing's own reading for that frame. The page's animation callbacks are counted too.
FRAME_LOG = r"""
(() => {
  const now = performance.now.bind(performance);
  window.__lastNow = -1;
  performance.now = () => (window.__lastNow = now());
  window.__frames = [];
  window.__callbacks = 0;
  const clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function (mask) {
    if (mask & this.COLOR_BUFFER_BIT)
      window.__frames.push(window.__lastNow);
    return clear.call(this, mask);
  };
  const request = window.requestAnimationFrame.bind(window);
  window.__requestFrame = request;
  window.requestAnimationFrame = (callback) =>
    window.__requestFrame((time) => { ++window.__callbacks; callback(time); });
})();
"""

# A display that calls back every 2 ms (400 Hz and more), faster than the 10 ms of the
# pacing.
FAST_DISPLAY = r"""
window.__requestFrame = (callback) => setTimeout(() => callback(performance.now()), 2);
"""

# Records what the page asks of the Screen Wake Lock API.
WAKE_LOCK_LOG = r"""
(() => {
  window.__locks = {requested: 0, released: 0};
  const lock = () => {
    const listeners = [];
    return {released: false,
            addEventListener: (kind, f) => listeners.push(f),
            release() { if (!this.released) { this.released = true; ++window.__locks.released;
                                              listeners.forEach((f) => f()); }
                        return Promise.resolve(); }};
  };
  Object.defineProperty(navigator, "wakeLock", {configurable: true, value: {
    request: (kind) => { ++window.__locks.requested; return Promise.resolve(lock()); }}});
})();
"""


class Context:
    def __init__(self, args):
        self.args = args
        self.folder = tempfile.mkdtemp(prefix="prismora-page-")
        self.server = StaticServer(args.web)

    def browser(self, size=(1280, 720), flags=()):
        browser = Browser(size, flags, log_path=os.path.join(self.folder, "chromium.log"))
        browser.resize(*size)
        return browser

    def page(self, query=""):
        return self.server.root + "index.html" + query

    def reference(self, size, seconds, mirrors, seed=SEED):
        return frames.render_show(self.args.render_show, size, seed, seconds, mirrors,
                                  self.folder)

    def keep(self, frame, name):
        if self.args.artifacts:
            os.makedirs(self.args.artifacts, exist_ok=True)
            frame.save_png(os.path.join(self.args.artifacts, name))

    def close(self):
        self.server.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def still(browser, address, size, timeout=240):
    browser.open(address)
    state = browser.wait_for("['still', 'failed', 'no-webgl'].includes(document.body.dataset.state)"
                             " && document.body.dataset.state", timeout, "the still")
    check(state == "still", f"the page says {state!r}, not 'still'")
    width, height, rgb = browser.canvas_pixels()
    check((width, height) == size, f"the canvas is {width} x {height}, not {size[0]} x {size[1]}")
    return frames.Frame(width, height, rgb)


def compare(context, frame, size, seconds, mirrors, what, seed=SEED):
    reference = context.reference(size, seconds, mirrors, seed)
    passed, report = frames.judge(frame, reference, mirrors)
    log(f"{what}: {report}")
    if not passed:
        context.keep(frame, f"{what.replace(' ', '_')}.png")
        context.keep(reference.frame, f"{what.replace(' ', '_')}_render_show.png")
    check(passed, f"{what} differs from render_show's: {report}")


# -- cases --------------------------------------------------------------------------------

# Seed and scene time pinned, mirrors on and off, two sizes (the README's picture among them).
PINNED = [((1280, 720), 21.0, "on"), ((1280, 720), 21.0, "off"), ((1024, 768), 8.0, "on"),
          ((1024, 768), 12.5, "off")]


def case_pinned_frames(context):
    for size, seconds, mirrors in PINNED:
        with context.browser(size) as browser:
            query = f"?seed={SEED}&time={seconds:g}" + ("&mirrors=off" if mirrors == "off" else "")
            frame = still(browser, context.page(query), size)
            compare(context, frame, size, seconds, mirrors,
                    f"{size[0]}x{size[1]} at {seconds:g} s, mirrors {mirrors}")


def sampled(count):
    seed = frames.sampling_seed()
    log(f"frames drawn at random with seed {seed} (PRISMORA_FRAMES_SEED={seed} draws them again)")
    return frames.sampled_frames(seed, count)


def case_sampled_frames(context):
    # Frames drawn at random over sizes, seeds, scene times and mirrors, each against
    # render_show's: the bar holds for any frame, not only the pinned ones.
    for sample in sampled(4):
        with context.browser(sample.size) as browser:
            query = f"?seed={sample.seed}&time={sample.seconds:g}"
            if sample.mirrors == "off":
                query += "&mirrors=off"
            frame = still(browser, context.page(query), sample.size)
        compare(context, frame, sample.size, sample.seconds, sample.mirrors, str(sample),
                sample.seed)


def case_from_folder(context):
    # Opened as a file, as from an unpacked zip: the script and its WebAssembly load.
    size = (800, 600)
    address = "file://" + os.path.abspath(os.path.join(context.args.web, "index.html"))
    with context.browser(size) as browser:
        frame = still(browser, f"{address}?seed={SEED}&time=12.5", size)
    compare(context, frame, size, 12.5, "on", "800x600 at 12.5 s from file://")


def case_frame_rate_cap(context):
    size = (320, 240)
    with context.browser(size) as browser:
        browser.before_every_page(FRAME_LOG + FAST_DISPLAY)
        browser.open(context.page(f"?seed={SEED}"))
        browser.wait_for("document.body.dataset.state === 'running'", 60, "the show")
        browser.evaluate("window.__frames = []; window.__callbacks = 0")
        time.sleep(3)
        stamps, callbacks = browser.evaluate("[window.__frames, window.__callbacks]")
    check(len(stamps) >= 20, f"only {len(stamps)} frames in 3 s")
    check(all(s >= 0 for s in stamps), "a frame was drawn before the page read the counter")
    gaps = [b - a for a, b in zip(stamps, stamps[1:])]
    log(f"{len(stamps)} frames from {callbacks} callbacks; shortest gap {min(gaps):.3f} ms, "
        f"mean {sum(gaps) / len(gaps):.2f} ms")
    check(min(gaps) >= 10.0 - 1e-6, f"two frames {min(gaps):.3f} ms apart: under 10 ms")
    # Else the cap was never put to the test.
    check(callbacks >= 2 * len(stamps), "the display did not call back faster than the cap")


def case_resize(context):
    # Held still, a new window size draws the same scene time again at the new size: the
    # frame render_show draws at that size.
    first, second = (640, 480), (900, 500)
    with context.browser(first) as browser:
        browser.before_every_page(FRAME_LOG)
        frame = still(browser, context.page(f"?seed={SEED}&time=12.5"), first)
        compare(context, frame, first, 12.5, "on", "640x480 at 12.5 s")
        drawn = browser.evaluate("window.__frames.length")
        browser.resize(*second)
        browser.wait_for(f"window.__frames.length > {drawn} && "
                         f"document.getElementById('show').width === {second[0]}", 30,
                         "a frame at the new size")
        width, height, rgb = browser.canvas_pixels()
    check((width, height) == second, f"the canvas is {width} x {height} after the resize")
    compare(context, frames.Frame(width, height, rgb), second, 12.5, "on",
            "900x500 at 12.5 s after the resize")


def case_hidden(context):
    # A hidden page draws nothing, whether or not the browser still calls back; shown
    # again, it goes on. The page's visibility is set as the browser sets it.
    with context.browser((320, 240)) as browser:
        browser.before_every_page(FRAME_LOG)
        browser.open(context.page(f"?seed={SEED}"))
        browser.wait_for("document.body.dataset.state === 'running'", 60, "the show")
        set_hidden = """(hidden) => {
            Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
            Object.defineProperty(document, 'visibilityState', {configurable: true,
                                  get: () => hidden ? 'hidden' : 'visible'});
            document.dispatchEvent(new Event('visibilitychange'));
        }"""
        browser.evaluate(f"({set_hidden})(true)")
        time.sleep(0.3)
        before = browser.evaluate("window.__frames.length")
        time.sleep(1.5)
        during = browser.evaluate("window.__frames.length") - before
        browser.evaluate(f"({set_hidden})(false)")
        time.sleep(1.0)
        after = browser.evaluate("window.__frames.length") - before - during
    log(f"frames while hidden: {during}; in the second after it was shown: {after}")
    check(during == 0, f"{during} frames drawn while the page was hidden")
    check(after >= 10, f"only {after} frames in the second after the page was shown again")


def case_no_webgl(context):
    with context.browser((640, 480), flags=["--disable-webgl"]) as browser:
        browser.open(context.page())
        state = browser.wait_for("document.body.dataset.state !== 'loading' && "
                                 "document.body.dataset.state", 60, "the page's start")
        text = browser.evaluate("document.getElementById('message').hidden ? '' : "
                                "document.getElementById('message').textContent")
        button = browser.evaluate("!document.getElementById('fullscreen').hidden")
    log(f"state {state!r}, message {text!r}")
    check(state == "no-webgl", f"the page says {state!r}, not 'no-webgl'")
    check("WebGL" in text, "no message says that WebGL is missing")
    check(not button, "the full-screen control is offered with nothing to show")


def case_full_screen(context):
    size = (800, 600)
    with context.browser(size) as browser:
        browser.before_every_page(WAKE_LOCK_LOG)
        browser.open(context.page(f"?seed={SEED}"))
        browser.wait_for("document.body.dataset.state === 'running'", 60, "the show")
        box = browser.wait_for("(() => { const b = document.getElementById('fullscreen');"
                               " if (b.hidden) return null; const r = b.getBoundingClientRect();"
                               " return [r.x + r.width / 2, r.y + r.height / 2]; })()", 10,
                               "the full-screen control")

        def enter():
            browser.click(*box)
            browser.wait_for("!!document.fullscreenElement", 10, "full screen")
            browser.wait_for("window.__locks.requested > window.__locks.released", 10,
                             "the display kept awake")

        def left(what):
            browser.wait_for("!document.fullscreenElement", 10, f"leaving full screen on {what}")
            browser.wait_for("window.__locks.requested === window.__locks.released", 10,
                             f"the wake lock released after {what}")

        enter()
        browser.mouse("mouseMoved", 400, 300)
        browser.mouse("mouseMoved", 440, 340)  # 40 pixels on each axis: stays
        time.sleep(0.5)
        check(browser.evaluate("!!document.fullscreenElement"),
              "a movement of 40 pixels left full screen")
        browser.mouse("mouseMoved", 400, 351)  # 51 pixels down from where it started
        left("a movement of 51 pixels")
        enter()
        browser.key("a")
        left("a key")
        enter()
        browser.mouse("mousePressed", 300, 200, "left", 1)
        browser.mouse("mouseReleased", 300, 200, "left", 1)
        left("a click")
        locks = browser.evaluate("window.__locks")
    log(f"full screen entered 3 times and left on movement, key and click; wake locks {locks}")


def case_es2_frames(context):
    # The layer on Mesa's GLES 2 against Mesa's OpenGL, natively: the same rasteriser, so the
    # layer's own faults show without the browser's. Pinned frames, then two drawn at random.
    folder = context.folder
    pinned = [frames.Sample(size, SEED, seconds, mirrors) for size, seconds, mirrors in
              [((1280, 720), 21.0, "on"), ((640, 480), 12.5, "on"), ((1280, 720), 21.0, "off")]]
    for sample in pinned + sampled(2):
        size, milliseconds = sample.size, int(round(sample.seconds * 1000))
        prefix = os.path.join(folder, f"es2_{size[0]}x{size[1]}_{sample.seed}_{sample.mirrors}")
        result = subprocess.run([context.args.es2_show, f"{size[0]}x{size[1]}", str(sample.seed),
                                 sample.mirrors, prefix, str(milliseconds)], capture_output=True,
                                text=True, timeout=600)
        check(result.returncode == 0, f"es2_show failed: {result.stderr.strip()}")
        frame = frames.read_png(f"{prefix}_{milliseconds}ms.png")
        compare(context, frame, size, sample.seconds, sample.mirrors, f"GLES 2 {sample}",
                sample.seed)


CASES = {
    "pinned_frames": case_pinned_frames,
    "sampled_frames": case_sampled_frames,
    "from_folder": case_from_folder,
    "frame_rate_cap": case_frame_rate_cap,
    "resize": case_resize,
    "hidden": case_hidden,
    "no_webgl": case_no_webgl,
    "full_screen": case_full_screen,
    "es2_frames": case_es2_frames,
}


def main():
    args = driver_arguments(CASES, __doc__.split("\n")[0],
                            [("--web", None), ("--render-show", None), ("--es2-show", None)])
    if args.case != "es2_frames" and not os.path.exists(os.path.join(args.web or "", "prismora.js")):
        log(f"not run: {args.web}/prismora.js is missing; build the web preset first")
        return NOT_RUN

    def body():
        context = Context(args)
        try:
            CASES[args.case](context)
        finally:
            context.close()

    return run_case(args.case, body)


if __name__ == "__main__":
    sys.exit(main())
