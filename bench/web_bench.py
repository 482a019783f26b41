#!/usr/bin/env python3
"""The browser page's figures: frames per second and CPU per frame of the live show in
headless Chromium on SwiftShader (a CPU renderer: these are no GPU's figures) at 1280 x 720
and 1920 x 1080, beside the floor (web_floor.html: a clear and one full-screen quad textured
from a 1024 x 1024 picture, in plain WebGL) measured in the same run, page and floor taking
turns round by round, so that both meet the same load of the machine; and the page's download
sizes (plain and gzipped).

    web_bench.py --web build/web/web [--seconds 8] [--rounds 3] [--sizes 1280x720,1920x1080]

Frames are counted as the colour clears (one per frame); CPU is that of every Chromium process
(the browser, the page's renderer and the GPU process that runs SwiftShader), from /proc, over
the same span. Per size: each program's frames a second and CPU per frame over all its rounds,
and the page's CPU per frame over the floor's.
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


FLOOR = os.path.dirname(os.path.abspath(__file__))


def measure(address, size, seconds):
    """(frames, CPU seconds, wall seconds) of the page at the address, past its start-up."""
    with Browser(size) as browser:
        browser.before_every_page(COUNT_FRAMES)
        browser.resize(*size)
        browser.open(address)
        browser.wait_for("document.body.dataset.state === 'running'", 60, "the show")
        time.sleep(2)  # past start-up
        pids = browser.process_ids()
        frames0, cpu0, wall0 = browser.evaluate("window.__frames"), cpu_seconds(pids), time.time()
        time.sleep(seconds)
        frames1, cpu1, wall1 = browser.evaluate("window.__frames"), cpu_seconds(pids), time.time()
    return frames1 - frames0, cpu1 - cpu0, wall1 - wall0


def side_by_side(addresses, size, seconds, rounds):
    """Per program: (frames a second, CPU milliseconds per frame) over its rounds, the
    programs taking turns."""
    totals = {name: [0, 0.0, 0.0] for name in addresses}
    for _ in range(rounds):
        for name, address in addresses.items():
            for k, value in enumerate(measure(address, size, seconds)):
                totals[name][k] += value
    return {name: (frames / wall, cpu * 1000 / max(frames, 1))
            for name, (frames, cpu, wall) in totals.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--web", required=True)
    parser.add_argument("--seconds", type=float, default=8.0, help="per round")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--sizes", default="1280x720,1920x1080")
    args = parser.parse_args()
    print("| file | bytes | gzipped (-9) |")
    print("|---|---|---|")
    # What a first visit downloads (the icons and the sharing preview only installers and
    # link previews fetch).
    for name in ("index.html", "page.css", "page.js", "prismora.js", "favicon.ico",
                 "manifest.webmanifest", "service_worker.js"):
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
    page, floor = StaticServer(args.web), StaticServer(FLOOR)
    addresses = {"page": page.root + "index.html?seed=1766000123",
                 "floor": floor.root + "web_floor.html"}
    try:
        print(f"{args.rounds} rounds of {args.seconds:g} s each, page and floor in turn")
        print("| size | page: frames a second | page: CPU per frame | floor: frames a second "
              "| floor: CPU per frame | page / floor, CPU per frame |")
        print("|---|---|---|---|---|---|")
        for size in [tuple(int(n) for n in size.split("x")) for size in args.sizes.split(",")]:
            figures = side_by_side(addresses, size, args.seconds, args.rounds)
            (page_rate, page_cpu), (floor_rate, floor_cpu) = figures["page"], figures["floor"]
            print(f"| {size[0]} x {size[1]} | {page_rate:.1f} | {page_cpu:.1f} ms | "
                  f"{floor_rate:.1f} | {floor_cpu:.1f} ms | {page_cpu / floor_cpu:.2f} |",
                  flush=True)
    finally:
        page.close()
        floor.close()


if __name__ == "__main__":
    main()
