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
import threading
import time
import urllib.request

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


def dark_share(rgb, step=7):
    """The share of pixels (every step-th) darker than 16 on every channel."""
    indices = range(0, len(rgb) - 2, 3 * step)
    dark = sum(1 for i in indices if rgb[i] < 16 and rgb[i + 1] < 16 and rgb[i + 2] < 16)
    return dark / max(1, len(indices))


def wait_for_moving_picture(browser, timeout, what):
    """Waits (bounded) for the canvas to show a picture that is not black and changes: two
    readings a little apart that differ, the later one with fewer than half its pixels dark."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        _, _, rgb = browser.canvas_pixels()
        if last is not None and rgb != last and dark_share(rgb) < 0.5:
            return
        last = rgb
        check(time.monotonic() < deadline, f"{what}: no moving picture within {timeout} s")
        time.sleep(0.3)


def page_text(browser, element):
    return browser.evaluate(f"(() => {{ const e = document.getElementById('{element}');"
                            f" return e && !e.hidden ? e.textContent : ''; }})()")


def click_element(browser, element):
    box = browser.wait_for(f"(() => {{ const b = document.getElementById('{element}');"
                           " if (!b || b.hidden) return null; const r = b.getBoundingClientRect();"
                           " return [r.x + r.width / 2, r.y + r.height / 2]; })()", 10,
                           f"the control #{element}")
    browser.click(*box)


def reload_with(browser, element):
    """Clicks the control that loads the page again, and waits for the new document."""
    browser.evaluate("window.__before = true")
    click_element(browser, element)
    browser.wait_for("!window.__before", 30, f"the page loaded again by #{element}")


def running(browser, timeout=60, what="the show"):
    state = browser.wait_for("!['loading', 'lost', ''].includes(document.body.dataset.state) &&"
                             " document.body.dataset.state", timeout, what)
    check(state == "running", f"{what}: the page says {state!r}, not 'running'")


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
            focused = browser.wait_for("document.activeElement && document.activeElement.id",
                                       5, "a focused element")
            check(focused == "fullscreen", f"after {what} the focus is on #{focused}, "
                  "not on the full-screen control")

        # With the keyboard: f enters full screen.
        browser.key("f")
        browser.wait_for("!!document.fullscreenElement", 10, "full screen on f")
        browser.key("a")
        left("a key after f")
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
        # In a window, a few seconds without input fade the control and the cursor; the
        # pointer brings them back.
        browser.wait_for("document.body.classList.contains('idle') && getComputedStyle("
                         "document.getElementById('fullscreen')).opacity === '0' && "
                         "getComputedStyle(document.getElementById('show')).cursor === 'none'",
                         15, "the control and the cursor faded")
        browser.mouse("mouseMoved", 200, 200)
        browser.wait_for("!document.body.classList.contains('idle') && getComputedStyle("
                         "document.getElementById('show')).cursor !== 'none'", 5,
                         "the cursor back on a movement")
    log(f"full screen entered 4 times and left on movement, keys and click; wake locks {locks}")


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


LOSE_CONTEXT = ("window.__lose = document.getElementById('show').getContext('webgl')"
                ".getExtension('WEBGL_lose_context')")


# The browser takes the context away and gives it back (moving, and held still: the same
# picture again), or never gives it back.
LOSSES = [(f"?seed={SEED}", "restored"), (f"?seed={SEED}&time=21", "restored"),
          (f"?seed={SEED}", "never restored")]


def case_context_lost(context):
    # WEBGL_lose_context does what a GPU reset does. Given back, the show comes back (held
    # still, byte for byte the picture it had); never given back, a message offers Reload,
    # which starts the show again.
    size = (640, 480)
    for query, fate in LOSSES:
        held = "time=" in query
        with context.browser(size) as browser:
            browser.before_every_page(FRAME_LOG)
            if held:
                before = still(browser, context.page(query), size, timeout=60).rgb
            else:
                browser.open(context.page(query))
                running(browser)
            check(browser.evaluate(f"!!({LOSE_CONTEXT})"), "no WEBGL_lose_context here")
            browser.evaluate("window.__lose.loseContext()")
            browser.wait_for("document.body.dataset.state === 'lost'", 10,
                             "the page told of the loss")
            check(not browser.evaluate("!document.getElementById('fullscreen').hidden"),
                  "full screen is still offered with no picture")
            time.sleep(0.3)
            callbacks = browser.evaluate("window.__callbacks")
            time.sleep(1.0)
            check(browser.evaluate("window.__callbacks") == callbacks,
                  "the frames go on with the context lost")
            if fate == "restored":
                browser.evaluate("window.__lose.restoreContext()")
                if held:
                    browser.wait_for("document.body.dataset.state === 'still'", 60,
                                     "the still after the context came back")
                    check(browser.canvas_pixels()[2] == before,
                          "the still after the context came back is not the one before")
                else:
                    running(browser, 30, "the show after the context came back")
                    wait_for_moving_picture(browser, 30, "the show after the context came back")
                log(f"{query}, lost and restored: the show came back")
                continue
            browser.wait_for("document.body.dataset.state === 'lost-for-good'", 30,
                             "the page giving up on the lost context")
            text, label = page_text(browser, "message"), page_text(browser, "message-action")
            log(f"{query}, never restored: {text!r}")
            check(label == "Reload", f"the message offers {label!r}, not Reload")
            reload_with(browser, "message-action")
            running(browser, 60, "the show after Reload")
            wait_for_moving_picture(browser, 30, "the show after Reload")


STRICT_POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
                 "img-src 'self'; manifest-src 'self'")
NO_WASM_POLICY = ("default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                  "manifest-src 'self'")

# Every refusal of the policy, as the page itself would hear of it.
VIOLATION_LOG = r"""
window.__violations = [];
document.addEventListener("securitypolicyviolation", (e) =>
  window.__violations.push(e.violatedDirective + " " + (e.blockedURI || "inline")));
"""


def case_strict_policy(context):
    # Served with the strictest policy WebAssembly allows, the page draws and the browser
    # refuses nothing; under one that forbids WebAssembly, the page says so in a sentence.
    size = (640, 480)
    for policy, blocked in [(STRICT_POLICY, False), (NO_WASM_POLICY, True)]:
        server = StaticServer(context.args.web, headers={"Content-Security-Policy": policy})
        try:
            with context.browser(size) as browser:
                browser.before_every_page(VIOLATION_LOG)
                browser.open(server.root + f"index.html?seed={SEED}")
                state = browser.wait_for("document.body.dataset.state !== 'loading' && "
                                         "document.body.dataset.state", 60, "the page's start")
                violations = browser.evaluate("window.__violations")
                text = page_text(browser, "message")
                if not blocked:
                    wait_for_moving_picture(browser, 30, "the show under a strict policy")
                    violations = browser.evaluate("window.__violations")
                    icon = browser.evaluate("document.querySelector('link[rel=icon]').href")
                    with urllib.request.urlopen(icon) as answer:
                        icon = answer.status
        finally:
            server.close()
        log(f"{policy!r}: state {state!r}, refused {violations}, message {text!r}")
        if blocked:
            check(state == "blocked", f"the page says {state!r}, not 'blocked'")
            check("does not allow WebAssembly" in text, "no sentence says WebAssembly is blocked")
            check(all(v.endswith("wasm-eval") for v in violations),
                  f"the policy refused more than WebAssembly: {violations}")
        else:
            check(state == "running", f"the page says {state!r} under a strict policy")
            check(not violations, f"the policy refused {violations}")
            check(icon == 200, f"the page's icon is answered with {icon}")


def copy_page(context, name):
    folder = os.path.join(context.folder, name)
    shutil.copytree(context.args.web, folder,
                    ignore=shutil.ignore_patterns("CMakeFiles", "*.cmake", "*.a"))
    return folder


def case_loading(context):
    # A script cut short gives a message with Retry, which loads the page again; while the
    # script is on its way (here held back by the server) a line says so; with JavaScript
    # off a line says it is needed. Each part from a server of its own, so that nothing
    # comes from the browser's cache of another; the first keeps nothing cached (a file
    # mended within the second it was cut would otherwise be answered "not modified").
    size = (640, 480)
    folder = copy_page(context, "loading")
    script = os.path.join(folder, "prismora.js")
    with open(script, "rb") as f:
        whole = f.read()
    with open(script, "wb") as f:
        f.write(whole[:len(whole) // 2])
    arrived = threading.Event()
    servers = [StaticServer(folder, headers={"Cache-Control": "no-store"}),
               StaticServer(folder, hold=("prismora.js", arrived))]
    try:
        with context.browser(size) as browser:
            browser.open(servers[0].root + f"index.html?seed={SEED}")
            browser.wait_for("document.body.dataset.state === 'failed'", 30,
                             "the message for a script cut short")
            text, label = page_text(browser, "message"), page_text(browser, "message-action")
            log(f"cut short: {text!r}")
            check(label == "Retry", f"the message offers {label!r}, not Retry")
            with open(script, "wb") as f:
                f.write(whole)
            reload_with(browser, "message-action")
            running(browser, 60, "the show after Retry")

            browser.open(servers[1].root + f"index.html?seed={SEED}")
            line = browser.wait_for("(() => { const e = document.getElementById('loading');"
                                    " return !e.hidden && e.textContent; })()", 10,
                                    "a line while the script loads")
            arrived.set()
            running(browser)
            check(not page_text(browser, "loading"), "the loading line stays over the show")
            log(f"while loading: {line!r}")

            browser.command("Emulation.setScriptExecutionDisabled", {"value": True})
            browser.open(servers[0].root + "index.html")
            text = browser.wait_for("document.readyState === 'complete' && "
                                    "document.body.innerText", 30, "the page without scripts")
            log(f"without JavaScript: {text!r}")
            check("JavaScript" in text, "nothing says JavaScript is needed")
    finally:
        arrived.set()
        for server in servers:
            server.close()


def case_reduced_motion(context):
    # The browser asks for reduced motion: a still (the show at 21 s, as render_show draws
    # it), no frames after it; Play starts the show.
    size = (800, 600)
    with context.browser(size) as browser:
        browser.emulate_media(prefers_reduced_motion="reduce")
        browser.before_every_page(FRAME_LOG)
        frame = still(browser, context.page(f"?seed={SEED}"), size, timeout=60)
        compare(context, frame, size, 21.0, "on", "800x600 held still for reduced motion")
        drawn = browser.evaluate("window.__frames.length")
        time.sleep(1.0)
        check(browser.evaluate("window.__frames.length") == drawn, "frames drawn after the still")
        click_element(browser, "play")
        running(browser, 30, "the show after Play")
        wait_for_moving_picture(browser, 30, "the show after Play")


# What the page does with ?time past its bound, and with options it does not know.
ADDRESSES = [(f"?seed={SEED}&time=3600", "running", "time=3600"),
             (f"?seed={SEED}&time=120", "still", ""),
             (f"?seed={SEED}&colour=red", "running", "colour=red")]


def case_address(context):
    for query, expected, noted in ADDRESSES:
        with context.browser((320, 240)) as browser:
            started = time.monotonic()
            browser.open(context.page(query))
            state = browser.wait_for("!['loading', ''].includes(document.body.dataset.state) &&"
                                     " document.body.dataset.state", 60, f"the page at {query}")
            took = time.monotonic() - started
            note = browser.wait_for("document.getElementById('note').textContent || ' '", 5,
                                    "the note")
        log(f"{query}: {state!r} after {took:.1f} s, note {note.strip()!r}")
        check(state == expected, f"{query}: the page says {state!r}, not {expected!r}")
        if noted:
            check(noted in note, f"{query}: no note names {noted}")
        else:
            check(not note.strip(), f"{query}: a note where all was understood: {note!r}")


def case_canvas_limit(context):
    # A pixel ratio of 8 on a 1280 x 720 window asks for 10240 x 5760 pixels, past what the
    # browser draws: the drawing buffer stays within its limits and the budget, keeps the
    # window's shape, is drawn into whole, and is stretched over the whole window.
    size, ratio = (1280, 720), 8
    with context.browser(size) as browser:
        browser.resize(*size, pixel_ratio=ratio)
        browser.open(context.page(f"?seed={SEED}"))
        running(browser)
        found = browser.evaluate("""(() => {
            const c = document.getElementById('show'), gl = c.getContext('webgl');
            const r = c.getBoundingClientRect();
            return {width: c.width, height: c.height, bufferWidth: gl.drawingBufferWidth,
                    bufferHeight: gl.drawingBufferHeight,
                    drawn: Array.from(gl.getParameter(gl.VIEWPORT)),
                    largest: gl.getParameter(gl.MAX_RENDERBUFFER_SIZE),
                    viewport: Array.from(gl.getParameter(gl.MAX_VIEWPORT_DIMS)),
                    shown: [r.width, r.height], ratio: devicePixelRatio}; })()""")
        log(f"at ratio {ratio}: {found}")
        check(found["ratio"] == ratio, f"the emulated pixel ratio is {found['ratio']}")
        width, height = found["width"], found["height"]
        check(width * height <= 3840 * 2160, f"the canvas is {width} x {height}: past the budget")
        check(width <= min(found["largest"], found["viewport"][0]) and
              height <= min(found["largest"], found["viewport"][1]),
              f"the canvas is {width} x {height}, past the browser's limits")
        check((found["bufferWidth"], found["bufferHeight"]) == (width, height),
              "the browser gave a smaller drawing buffer than the canvas asked for")
        check(found["drawn"] == [0, 0, width, height],
              f"the show draws into {found['drawn']} of a {width} x {height} buffer")
        check(abs(width / height - size[0] / size[1]) < 0.01, f"{width} x {height} is not 16:9")
        check(found["shown"] == list(size), f"the canvas covers {found['shown']} of the window")


def case_offline(context):
    # Run once from a server with a strict policy (its service worker fetches the page's
    # files, so connect-src too), the page can be installed (its manifest and service worker
    # as the browser judges them) and runs again with the server gone.
    folder = copy_page(context, "offline")
    server = StaticServer(folder, headers={"Content-Security-Policy":
                                           STRICT_POLICY + "; connect-src 'self'"})
    try:
        with context.browser((640, 480)) as browser:
            browser.open(server.root + f"index.html?seed={SEED}")
            running(browser)
            browser.wait_for("navigator.serviceWorker.controller ? 1 : "
                             "navigator.serviceWorker.ready.then(() => 0)", 30,
                             "the service worker in control")
            manifest = browser.command("Page.getAppManifest")
            errors = browser.command("Page.getInstallabilityErrors")["installabilityErrors"]
            log(f"manifest errors {manifest.get('errors')}, installability {errors}")
            check(not manifest.get("errors"), f"the manifest has errors: {manifest['errors']}")
            check(not errors, f"the page cannot be installed: {errors}")
            root = server.root
            server.close()
            server = None
            browser.open(root + f"index.html?seed={SEED}&time=3")
            state = browser.wait_for("!['loading', ''].includes(document.body.dataset.state) &&"
                                     " document.body.dataset.state", 60, "the page offline")
            check(state == "still", f"offline the page says {state!r}, not 'still'")
    finally:
        if server:
            server.close()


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
    "context_lost": case_context_lost,
    "strict_policy": case_strict_policy,
    "loading": case_loading,
    "reduced_motion": case_reduced_motion,
    "address": case_address,
    "canvas_limit": case_canvas_limit,
    "offline": case_offline,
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
