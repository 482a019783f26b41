#!/usr/bin/env python3
"""startup: time from process start to the first presented frame, natively and for
prismora.scr /s under Wine, and the atlas load against a bare libjpeg decode.

Natively it runs bench/startup_bench (which also times the atlas load). Under Wine it starts
the real prismora.scr /s in an Xvfb display of its own and takes the moment Wine's OpenGL
driver reports the first SwapBuffers (WINEDEBUG=+wgl) as the first presented frame: cold,
with the wineserver of the prefix not running (it is stopped before every launch), and warm,
with it already running. The Wine runs use a prefix of their own (created once, about 10 s),
so stopping its server disturbs no other Wine program.

usage: PYTHONPATH=tests/e2e bench/startup.py [--native build/native] [--windows build/windows] [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

import wine_session  # tests/e2e, on PYTHONPATH (bench/run.sh sets it)

PREFIX = os.path.expanduser(os.environ.get("PRISMORA_BENCH_PREFIX",
                                           "~/.cache/prismora/wine-bench"))


def native(build):
    program = os.path.join(build, "bench", "startup_bench")
    env = dict(os.environ)
    env.setdefault("LP_NUM_THREADS", "2")
    launch = time.monotonic_ns()
    result = subprocess.run([program, str(launch)], env=env, capture_output=True, text=True,
                            check=True)
    print(result.stdout, end="")


def first_swap_seconds(session, scr, timeout=30.0):
    """Seconds from launching prismora.scr /s to Wine's first SwapBuffers of it."""
    env = dict(session.env, WINEDEBUG="+wgl")
    started = time.monotonic()
    saver = subprocess.Popen([*wine_session.WINE, scr, "/s"], env=env,
                             stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True, errors="replace")
    seconds = None
    try:
        for line in saver.stderr:
            if "wglSwapBuffers" in line:
                seconds = time.monotonic() - started
                break
            if time.monotonic() - started > timeout:
                break
    finally:
        saver.kill()
        saver.wait(10)
        saver.stderr.close()
    return seconds


def wine(windows_build, runs):
    scr = os.path.join(windows_build, "win32", "prismora.scr")
    if not os.path.exists(scr):
        print(f"missing {scr}: build the Windows preset first", file=sys.stderr)
        return False
    with wine_session.Session(scr, name="startup", prefix=PREFIX) as session:
        if not os.path.exists(os.path.join(PREFIX, "system.reg")):
            session.run([*wine_session.WINEBOOT, "-i"], timeout=120)
        cold, warm = [], []
        for _ in range(runs):
            session.run(["wineserver", "-k"], check_rc=False)
            session.wait_for_wineserver(30)
            cold.append(first_swap_seconds(session, scr))
        # Warm: the server kept alive, with the services a first program starts.
        session.run(["wineserver", "-p"], check_rc=False)
        session.run([*wine_session.WINE, "cmd", "/c", "exit"], check_rc=False)
        for _ in range(runs):
            warm.append(first_swap_seconds(session, scr))
        session.run(["wineserver", "-k"], check_rc=False)
    for name, values in (("cold wineserver", cold), ("wineserver running", warm)):
        shown = ", ".join("none" if v is None else f"{v:.3f}" for v in values)
        got = [v for v in values if v is not None]
        middle = f"{statistics.median(got):.3f} s" if got else "no frame"
        print(f"prismora.scr /s under Wine, {name}: median {middle} to the first frame "
              f"({shown})")
    return all(v is not None for v in cold + warm)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", default="build/native")
    parser.add_argument("--windows", default="build/windows")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    native(args.native)
    return 0 if wine(args.windows, args.runs) else 1


if __name__ == "__main__":
    sys.exit(main())
