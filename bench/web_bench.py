#!/usr/bin/env python3
"""The browser page's figures: frames per second and CPU per frame of the live show in
headless Chromium on SwiftShader (a CPU renderer: these are no GPU's figures) at 1280 x 720
and 1920 x 1080, and the page's download sizes (plain and gzipped).

    web_bench.py --web build/web/web [--seconds 8]

Frames are counted as the page's colour clears (one per frame); CPU is that of every
Chromium process (the browser, the page's renderer and the GPU process that runs
SwiftShader), from /proc, over the same span.
"""
import argparse
import base64
import gzip
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from chromium_session import Browser, StaticServer  # noqa: E402

COUNT_FRAMES = r"""
(() => { window.__frames = 0; const clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function (mask) {
    if (mask & this.COLOR_BUFFER_BIT) ++window.__frames; return clear.call(this, mask); }; })();
"""


def cpu_seconds(pids):
    ticks = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return ticks / os.sysconf("SC_CLK_TCK")


def measure(server, size, seconds):
    with Browser(size) as browser:
        browser.before_every_page(COUNT_FRAMES)
        browser.resize(*size)
        browser.open(server.root + "index.html?seed=1766000123")
        browser.wait_for("document.body.dataset.state === 'running'", 60, "the show")
        time.sleep(2)  # past start-up
        pids = browser.process_ids()
        frames0, cpu0, wall0 = browser.evaluate("window.__frames"), cpu_seconds(pids), time.time()
        time.sleep(seconds)
        frames1, cpu1, wall1 = browser.evaluate("window.__frames"), cpu_seconds(pids), time.time()
    frames = frames1 - frames0
    return frames / (wall1 - wall0), (cpu1 - cpu0) * 1000 / max(frames, 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--web", required=True)
    parser.add_argument("--seconds", type=float, default=8.0)
    args = parser.parse_args()
    print("| file | bytes | gzipped (-9) |")
    print("|---|---|---|")
    for name in ("index.html", "page.js", "prismora.js"):
        with open(os.path.join(args.web, name), "rb") as f:
            data = f.read()
        print(f"| {name} | {len(data):,} | {len(gzip.compress(data, 9)):,} |")
        if name == "prismora.js":
            # Inside it: the WebAssembly (as base64) and emscripten's JavaScript around it.
            found = re.search(rb"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", data)
            if found:
                wasm = base64.b64decode(found.group(1))
                glue = data[:found.start()] + data[found.end():]
                print(f"| (its WebAssembly) | {len(wasm):,} | {len(gzip.compress(wasm, 9)):,} |")
                print(f"| (its JavaScript) | {len(glue):,} | {len(gzip.compress(glue, 9)):,} |")
    print()
    server = StaticServer(args.web)
    try:
        print("| size | frames a second | CPU per frame (all Chromium processes) |")
        print("|---|---|---|")
        for size in ((1280, 720), (1920, 1080)):
            rate, cpu = measure(server, size, args.seconds)
            print(f"| {size[0]} x {size[1]} | {rate:.1f} | {cpu:.1f} ms |", flush=True)
    finally:
        server.close()


if __name__ == "__main__":
    main()
