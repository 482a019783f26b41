#!/usr/bin/env python3
"""wayland_bench: CPU per presented frame of prismora-wayland in headless sway (the saver on
the overlay layer) and in headless weston (a full-screen toplevel), beside the X11 display
mode in Xvfb at the same size, in one run: 1920 x 1080 and 1280 x 720.

The programs take turns, --seconds each in each of --rounds rounds, so that other work on
the machine weighs on each alike; the median and the range over the rounds are printed,
then each round's figures, and each Wayland run against the X11 run of the same round.
Every program of a round draws the same show, each round another: the calendar seconds the
renderer seeds its show with are pinned, --first-seed in the first round and SEED_STEP more
in each next one (prismora-wayland --seed SEED; the display mode is bench/x11_bench show
SEED -root, its own loop with the seed pinned, on the root window of an Xvfb of that size,
as bench/x11_bench.py runs it). Mesa's HUD (GALLIUM_HUD=fps) counts the presented frames,
/proc the CPU time of the program, rasteriser threads included, from the HUD's first figure
on; the server's CPU over the same window (sway or weston compositing each frame with
pixman, Xvfb taking each frame's image) is printed beside it, per frame of the program.
LP_NUM_THREADS=2 unless set. sway runs as user 65534 (it refuses root), and so does the
program in it.

usage: bench/wayland_bench.py [--native build/native] [--rounds 6] [--seconds 5]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "wayland"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import compositors  # noqa: E402 (tests/wayland)
import display  # noqa: E402 (tests/e2e)
from hud import hud_env, hud_rates  # noqa: E402 (tests/e2e)

SIZES = ((1920, 1080), (1280, 720))
# Round r draws the show of the calendar seconds FIRST_SEED + r * SEED_STEP in every program,
# as bench/x11_bench.py's rounds do.
FIRST_SEED = 1718092800  # 2024-06-11 08:00:00 UTC
SEED_STEP = 7919
PERIOD = 1.0  # seconds between the HUD's figures
X11 = "prismora -root (X11) in Xvfb"
SWAY = "prismora-wayland in sway (overlay layer)"
WESTON = "prismora-wayland in weston (full-screen toplevel)"


def counting_env(folder):
    return hud_env(folder, PERIOD, visible=False)


def measure(process_pid, server_pid, folder, seconds):
    """(frames a second, program CPU ms per frame, server CPU ms per frame) of a program
    that runs until stopped, from the HUD's first figure on; None without frames."""
    if not compositors.poll(lambda: hud_rates(folder), 60, 0.05):
        return None
    skip = len(hud_rates(folder))
    program_start = compositors.cpu_seconds(process_pid)
    server_start = compositors.cpu_seconds(server_pid)
    time.sleep(seconds)
    program_cpu = compositors.cpu_seconds(process_pid) - program_start
    server_cpu = compositors.cpu_seconds(server_pid) - server_start
    counted = hud_rates(folder)[skip:]
    if not counted or not sum(counted):
        return None
    fps = sum(counted) / len(counted)
    frames = fps * seconds
    return fps, program_cpu * 1000 / frames, server_cpu * 1000 / frames


def wayland_run(compositor, program, seed, seconds):
    hud = compositor.folder_of_its_own("hud-")
    client = compositor.start([program, "--seed", str(seed)], env=counting_env(hud))
    try:
        return measure(client.pid, compositor.process.pid, hud, seconds)
    finally:
        compositors.stop_group(client.process)
        compositor.clients.remove(client)
        client.log.close()


def x11_run(xvfb, bench, seed, seconds):
    with tempfile.TemporaryDirectory(prefix="prismora-hud-") as hud:
        env = dict(os.environ, DISPLAY=xvfb.display, **counting_env(hud))
        env.setdefault("LP_NUM_THREADS", "2")
        process = subprocess.Popen([bench, "show", str(seed), "-root"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        try:
            return measure(process.pid, xvfb.process.pid, hud, seconds)
        finally:
            compositors.stop_group(process)


def summary(size, label, figures):
    figures = [f for f in figures if f]
    if not figures:
        print(f"{label} at {size[0]} x {size[1]}: no frames counted")
        return
    cpu = sorted(f[1] for f in figures)
    server = statistics.median(f[2] for f in figures)
    fps = statistics.median(f[0] for f in figures)
    print(f"{label} at {size[0]} x {size[1]}: {statistics.median(cpu):.1f} ms CPU per "
          f"presented frame, median of {len(cpu)} rounds ({cpu[0]:.1f} to {cpu[-1]:.1f}), "
          f"{fps:.1f} frames a second; the server {server:.1f} ms per frame")


def by_round(size, seeds, measured):
    labels = list(measured)
    print(f"CPU ms per presented frame at {size[0]} x {size[1]}, round by round (program / "
          "server):")
    print("  seed        " + "  ".join(f"{n + 1:>12}" for n in range(len(labels))))
    for r, seed in enumerate(seeds):
        cells = [measured[label][r] for label in labels]
        print(f"  {seed:<10}  " + "  ".join(f"{c[1]:6.1f}/{c[2]:5.1f}" if c else " " * 11 + "-"
                                            for c in cells))
    for n, label in enumerate(labels):
        print(f"  {n + 1}: {label}")
    for label in labels:
        if label == X11:
            continue
        ratios = sorted(m[1] / x[1] for m, x in zip(measured[label], measured[X11]) if m and x)
        if ratios:
            print(f"{label} against {X11}, the same show: {statistics.median(ratios):.2f} x, "
                  f"median of {len(ratios)} rounds ({ratios[0]:.2f} to {ratios[-1]:.2f})")


def bench_size(size, args, seeds):
    program = os.path.abspath(os.path.join(args.native, "wayland", "prismora-wayland"))
    bench = os.path.abspath(os.path.join(args.native, "bench", "x11_bench"))
    measured = {X11: [], SWAY: [], WESTON: []}
    with compositors.Sway(size) as sway, compositors.Weston(size) as weston, \
            display.Xvfb(size) as xvfb:
        for seed in seeds:
            measured[X11].append(x11_run(xvfb, bench, seed, args.seconds))
            measured[SWAY].append(wayland_run(sway, program, seed, args.seconds))
            measured[WESTON].append(wayland_run(weston, program, seed, args.seconds))
    for label, figures in measured.items():
        summary(size, label, figures)
    by_round(size, seeds, measured)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", default="build/native")
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--first-seed", type=int, default=FIRST_SEED,
                        help="the show of the first round (calendar seconds)")
    args = parser.parse_args()
    for needed in (os.path.join(args.native, "wayland", "prismora-wayland"),
                   os.path.join(args.native, "bench", "x11_bench")):
        if not os.path.exists(needed):
            print(f"missing {needed}: build the native preset first", file=sys.stderr)
            return 1
    seeds = [args.first_seed + r * SEED_STEP for r in range(args.rounds)]
    print(f"LP_NUM_THREADS={os.environ.get('LP_NUM_THREADS', '2')}, {args.rounds} rounds of "
          f"{args.seconds:g} s, seeds from {seeds[0]} every {SEED_STEP} s")
    for size in SIZES:
        bench_size(size, args, seeds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
