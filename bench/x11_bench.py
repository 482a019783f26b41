#!/usr/bin/env python3
"""x11_bench: the X11 display mode at 1920 x 1080: launch to the first finished frame, CPU
per presented frame beside prismora.scr /s under Wine in the same run, CPU while its window
is covered and while it is seen, and C++ allocations per frame.

Every run has an Xvfb of its own at 1920 x 1080 with GLX (Mesa llvmpipe), LP_NUM_THREADS=2
unless set.
- Launch to the first frame: bench/x11_bench first-frame, the display mode's own window,
  context and loop with an observer that ends the run after the first frame's glFinish;
  the launch moment is taken just before the process is started (median of --runs).
- CPU per presented frame: the real programs, each for --seconds in each of --rounds rounds
  (the programs take turns, so that other work on the machine weighs on each alike; the
  median and the range are printed, then each round's figures and each display mode run
  against the saver's run of the same round). Every program of a round draws the same show,
  each round another: the calendar seconds the renderer seeds its show with are pinned,
  --first-seed in the first round and SEED_STEP more in each next one. The display mode is
  bench/x11_bench show SEED, prismora's own loop with the seed pinned as render_show's is
  (the shipped program mixes the screen and the window into it): -root on the root window
  (whose visual has depth and stencil buffers), -root on a full-screen window of the default
  visual named by $XSCREENSAVER_WINDOW as the daemon does, and in a window of its own (a
  visual without depth or stencil). prismora.scr /s runs with its calendar standing still at
  the round's seed (libfaketime, which the release check uses too; the monotonic clock the
  frame loop runs on is not faked). Mesa's HUD (GALLIUM_HUD=fps) counts the presented
  frames and /proc the CPU time of the process, rasteriser threads included, from the HUD's
  first figure to its last. Under Wine the process is the saver's own (the launcher execs
  into it); the wineserver's CPU is not counted.
- CPU while covered: prismora -root on the two windows the X server never reports covered,
  a full-screen window of backing store Always named by $XSCREENSAVER_WINDOW (the daemon's
  kind of window) and the root window, seen and then covered by another window, --seconds
  each: the share of a core it takes. (The daemon's other
  display modes are not run beside it: this project runs none of them.)
- Allocations per frame: bench/x11_bench allocations, operator new over 1,000 frames after
  100 of warm-up.

usage: PYTHONPATH=tests/e2e:tests/x11 bench/x11_bench.py [--native build/native]
                                                         [--windows build/windows]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import display  # tests/e2e, on PYTHONPATH (bench/run.sh sets it)
import wine_session  # tests/e2e too
import x11_harness as display_mode_x11  # tests/x11, on PYTHONPATH too

SIZE = (1920, 1080)
PREFIX = os.path.expanduser(os.environ.get("PRISMORA_BENCH_PREFIX",
                                           "~/.cache/prismora/wine-bench"))
TICKS = os.sysconf("SC_CLK_TCK")
SAVER = "prismora.scr /s under Wine"
# Round r draws the show of the calendar seconds FIRST_SEED + r * SEED_STEP in every program.
FIRST_SEED = 1718092800  # 2024-06-11 08:00:00 UTC
SEED_STEP = 7919
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"  # Debian's libfaketime


def calendar_pinned(env, seconds):
    """The environment of a Windows program whose calendar stands still at the given seconds
    (libfaketime; the clocks the frame loop and Wine's waits run on are left alone, and so is
    the Wine server): the saver seeds its show with them as it starts."""
    return dict(env, LD_PRELOAD=FAKETIME, TZ="UTC",
                FAKETIME=time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(seconds)),
                FAKETIME_DONT_FAKE_MONOTONIC="1",
                FAKETIME_SKIP_CMDS="wineserver,wineserver64")


def environment(display):
    env = dict(os.environ, DISPLAY=display)
    env.setdefault("LP_NUM_THREADS", "2")
    return env


def cpu_seconds(pid):
    """User and system time of the process and all its threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def first_frames(native, runs):
    program = os.path.join(native, "bench", "x11_bench")
    with display.Xvfb(SIZE) as xvfb:
        env = environment(xvfb.display)
        subprocess.run([program, "first-frame", str(time.monotonic_ns()), "-root"], env=env,
                       capture_output=True, check=True)  # the first run fills the file cache
        times = []
        for _ in range(runs):
            out = subprocess.run([program, "first-frame", str(time.monotonic_ns()), "-root"],
                                 env=env, capture_output=True, text=True, check=True).stdout
            times.append(float(out.split("after")[1].split()[0]))
    print(f"prismora -root, launch to the first finished frame at {SIZE[0]} x {SIZE[1]}: "
          f"median {statistics.median(times):.1f} ms "
          f"({min(times):.1f} to {max(times):.1f}, {runs} runs)")


def frames_and_cpu(command, env, seconds, pid_of=lambda process: process.pid):
    """Presented frames per second and CPU milliseconds per presented frame of a program
    that runs until stopped."""
    with tempfile.TemporaryDirectory(prefix="prismora-hud-") as hud:
        return hud_frames_and_cpu(command, env, seconds, pid_of, hud)


def hud_frames_and_cpu(command, env, seconds, pid_of, hud):
    env = dict(env, GALLIUM_HUD="fps", GALLIUM_HUD_DUMP_DIR=hud)
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    fps_file = os.path.join(hud, "fps")
    try:
        # The HUD writes one figure a second; the window is taken from its first figure on,
        # past start-up.
        if not wine_session.poll(lambda: os.path.exists(fps_file) and os.path.getsize(fps_file),
                                 60, 0.05):
            return None
        with open(fps_file) as f:
            skip = len(f.read().split())
        cpu_start = cpu_seconds(pid_of(process))
        time.sleep(seconds)
        cpu_end = cpu_seconds(pid_of(process))
        with open(fps_file) as f:
            rates = [float(v) for v in f.read().split()][skip:]
    finally:
        wine_session.stop_process(process, grace=15)
    frames = sum(rates)
    if not frames:
        return None
    return frames / len(rates), (cpu_end - cpu_start) * 1000 / frames * len(rates) / seconds


def seen_and_covered(x, program, env, seconds):
    """The share of a core prismora -root takes while its window is seen, then covered, on
    the daemon's kind of window (backing store Always) and on the root window."""
    window = x.window(*SIZE, backing_store=True)
    try:
        for label, run_env in (
                ("the daemon's kind of window (backing store Always)",
                 dict(env, XSCREENSAVER_WINDOW=hex(window))),
                ("the root window",
                 {k: v for k, v in env.items() if k != "XSCREENSAVER_WINDOW"})):
            process = subprocess.Popen([program, "-root"], env=run_env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                time.sleep(3)  # past start-up
                seen = display_mode_x11.share_of_a_core(process.pid, seconds)
                cover = x.window(*SIZE)
                time.sleep(1)  # the frame in flight when the cover came
                covered = display_mode_x11.share_of_a_core(process.pid, seconds)
                x.destroy(cover)
            finally:
                wine_session.stop_process(process)
            x.unmap(window)
            print(f"prismora -root, {label}, at {SIZE[0]} x {SIZE[1]}: {seen:.1%} of a core "
                  f"while seen, {covered:.2%} while covered by another window")
    finally:
        x.destroy(window)


def per_frame(label, measured):
    """One line of the frames table: the median and range over the rounds."""
    measured = [m for m in measured if m]
    if not measured:
        print(f"{label}: no frames counted")
        return
    cpu = sorted(m[1] for m in measured)
    fps = statistics.median(m[0] for m in measured)
    print(f"{label} at {SIZE[0]} x {SIZE[1]}: {statistics.median(cpu):.1f} ms CPU per presented "
          f"frame, median of {len(cpu)} rounds ({cpu[0]:.1f} to {cpu[-1]:.1f}), "
          f"{fps:.1f} frames a second")


def by_round(seeds, measured):
    """Each round's show and what each program took for it, and each display mode run
    against the saver's run of the same show."""
    labels = list(measured)
    print("CPU ms per presented frame, round by round (one show per round, the same in every "
          "program):")
    print("  seed        " + "  ".join(f"{n + 1:>6}" for n in range(len(labels))))
    for r, seed in enumerate(seeds):
        cells = [measured[label][r] for label in labels]
        print(f"  {seed:<10}  " + "  ".join(f"{c[1]:6.1f}" if c else "     -" for c in cells))
    for n, label in enumerate(labels):
        print(f"  {n + 1}: {label}")
    saver = measured[SAVER]
    for label in labels:
        if label == SAVER:
            continue
        ratios = sorted(m[1] / s[1] for m, s in zip(measured[label], saver) if m and s)
        if ratios:
            print(f"{label} against {SAVER}, the same show: {statistics.median(ratios):.2f} x "
                  f"median of {len(ratios)} rounds ({ratios[0]:.2f} to {ratios[-1]:.2f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", default="build/native")
    parser.add_argument("--windows", default="build/windows")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--first-seed", type=int, default=FIRST_SEED,
                        help="the show of the first round (calendar seconds)")
    args = parser.parse_args()
    scr = os.path.abspath(os.path.join(args.windows, "win32", "prismora.scr"))
    if not os.path.exists(scr):
        print(f"missing {scr}: build the Windows preset first", file=sys.stderr)
        return 1

    first_frames(args.native, args.runs)

    # The programs take turns, round after round, so that other work on the machine weighs
    # on each alike.
    xvfb = display.Xvfb(SIZE)
    x = display_mode_x11.X(xvfb.display)
    try:
        with wine_session.Session(scr, name="x11-bench", prefix=PREFIX, screen=SIZE) as session:
            program = os.path.join(args.native, "x11", "prismora")
            env = environment(xvfb.display)
            daemon_window = x.window(*SIZE)
            daemon_env = dict(env, XSCREENSAVER_WINDOW=hex(daemon_window))
            bench = os.path.join(args.native, "bench", "x11_bench")
            wine_env = dict(session.env)
            wine_env.setdefault("LP_NUM_THREADS", "2")
            # Each program: its command and environment for a seed, and whether the daemon's
            # kind of window stays mapped (over the root window, under a window of its own).
            runs = {
                "prismora -root, the root window":
                    (lambda seed: ([bench, "show", str(seed), "-root"], env), False),
                "prismora -root, the daemon's kind of window":
                    (lambda seed: ([bench, "show", str(seed), "-root"], daemon_env), True),
                "prismora, a window of its own":
                    (lambda seed: ([bench, "show", str(seed), "-geometry",
                                    f"{SIZE[0]}x{SIZE[1]}+0+0"], env), False),
                SAVER: (lambda seed: ([*wine_session.WINE, scr, "/s"],
                                      calendar_pinned(wine_env, seed)), False),
            }
            measured = {label: [] for label in runs}
            seeds = [args.first_seed + r * SEED_STEP for r in range(args.rounds)]
            for seed in seeds:
                for label, (command_and_env, daemon_window_mapped) in runs.items():
                    if not daemon_window_mapped:
                        x.unmap(daemon_window)
                    measured[label].append(frames_and_cpu(*command_and_env(seed), args.seconds))
                    if not daemon_window_mapped:
                        x.map(daemon_window)
            # It would cover the root window of the runs below.
            x.destroy(daemon_window)
            for label, figures in measured.items():
                per_frame(label, figures)
            by_round(seeds, measured)
        seen_and_covered(x, program, env, args.seconds)
        allocations = subprocess.run(
            [os.path.join(args.native, "bench", "x11_bench"), "allocations", "1000", "-root"],
            env=environment(xvfb.display), capture_output=True, text=True, check=True).stdout
        print(f"prismora -root, C++ {allocations.strip()}")
    finally:
        x.close()
        xvfb.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
