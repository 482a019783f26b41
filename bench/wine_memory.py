#!/usr/bin/env python3
"""wine_memory: resident memory of prismora.scr /s under Wine over a long run.

Starts the real saver full screen in an Xvfb display of its own (Wine prefix of its own, so
the shared test prefix stays free), samples the resident set size (VmRSS) of the saver's
process every few seconds, and prints the lowest and highest figure of every minute. The
driver's per-frame buffers make the figure swing by a few MB from sample to sample, so the
growth is taken between like figures: the highest of the second minute against the highest
of the last (goal: under 1 MB over 10 minutes), and the same for the lowest.

usage: PYTHONPATH=tests/e2e bench/wine_memory.py [--windows build/windows] [--minutes 10] [--interval 5]
"""
import argparse
import os
import subprocess
import sys
import time

import wine_session  # tests/e2e, on PYTHONPATH (bench/run.sh sets it)

PREFIX = os.path.expanduser(os.environ.get("PRISMORA_BENCH_PREFIX",
                                           "~/.cache/prismora/wine-bench"))


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windows", default="build/windows")
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--interval", type=float, default=5.0)
    args = parser.parse_args()
    scr = os.path.abspath(os.path.join(args.windows, "win32", "prismora.scr"))
    if not os.path.exists(scr):
        print(f"missing {scr}: build the Windows preset first", file=sys.stderr)
        return 1
    with wine_session.Session(scr, name="memory", prefix=PREFIX) as session:
        if not os.path.exists(os.path.join(PREFIX, "system.reg")):
            session.run([*wine_session.WINEBOOT, "-i"], timeout=120)
        saver = session.start_saver("/s")
        wine_session.check(wine_session.poll(lambda: session.windows_named("SaverWindow"), 60),
                        "the saver window did not appear")
        # The launcher execs its way into the Windows process: the pid stays the same.
        with open(f"/proc/{saver.pid}/cmdline", "rb") as f:
            command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        print(f"prismora.scr /s under Wine, LP_NUM_THREADS={session.env['LP_NUM_THREADS']}, "
              f"process {saver.pid} ({command})")
        minutes = {}
        end = saver.started + args.minutes * 60
        while time.monotonic() < end:
            wine_session.check(saver.poll() is None,
                            f"the saver ended by itself (exit {saver.poll()}; X server "
                            f"{'gone' if session.xvfb.process.poll() is not None else 'running'})")
            minute = int((time.monotonic() - saver.started) // 60)
            if minute not in minutes and minute - 1 in minutes:
                report(minute - 1, minutes[minute - 1])
            minutes.setdefault(minute, []).append(resident_kib(saver.pid))
            time.sleep(args.interval)
        session.xdotool("click", "1")
        session.expect_exit(saver)
    last = max(minutes)
    report(last, minutes[last])
    if last < 2:
        print("run shorter than three minutes: no growth figure")
        return 0
    second, final = minutes[1], minutes[last]
    print(f"growth after the first minute (minute 2 to minute {last + 1}): highest "
          f"{max(final) - max(second):+d} KiB, lowest {min(final) - min(second):+d} KiB")
    return 0


def report(minute, values):
    print(f"  minute {minute + 1:3d}: {min(values) / 1024:8.2f} .. {max(values) / 1024:8.2f} MiB "
          f"({len(values)} samples)")


if __name__ == "__main__":
    sys.exit(main())
