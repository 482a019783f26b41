#!/usr/bin/env python3
"""Benchmark of prismora.scr /s under Wine in a 1280 x 720 virtual display: the time from
process start to the first picture on screen (with a cold and with a warm Wine server), and
the CPU time the saver uses per second of running, with the frame rate Mesa reports.
Prints numbers; asserts nothing.

    PYTHONPATH=tests/e2e python3 bench/wine_startup.py [--scr build/windows/win32/prismora.scr] [--seconds 10]

LP_NUM_THREADS (llvmpipe's rasteriser threads) is taken from the environment, 2 if unset.
"""
import argparse
import os
import sys
import time

import wine_session as e2e  # tests/e2e, on PYTHONPATH (bench/run.sh sets it)

here = os.path.dirname(os.path.abspath(__file__))


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def first_picture(session, saver):
    """Seconds from start until the window is shown, the first frame is on screen, and the
    sprites cover a visible part of the disc."""
    window = e2e.poll(lambda: session.windows_named("SaverWindow"), 60, 0.02)
    shown = time.monotonic() - saver.started
    e2e.check(window, "the saver window did not appear")
    e2e.check(e2e.poll(lambda: e2e.backdrop_shown(session.screenshot()), 30, 0.0), "no frame")
    frame = time.monotonic() - saver.started
    e2e.check(e2e.poll(lambda: e2e.content_fraction(session.screenshot())
                       > 0.004, 30, 0.0), "no picture appeared")
    return shown, frame, time.monotonic() - saver.started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scr", default=os.path.join(here, "..", "build", "windows", "win32",
                                                      "prismora.scr"))
    parser.add_argument("--host", default=os.path.join(here, "..", "build", "windows", "tests",
                                                       "e2e", "prismora_e2e_host.exe"))
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    args.scr, args.host = os.path.abspath(args.scr), os.path.abspath(args.host)
    for path in (args.scr, args.host):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build the Windows preset first")

    with e2e.Session(args.scr, args.host, name="bench") as session:
        session.registry()
        print(f"screen {e2e.SCREEN[0]} x {e2e.SCREEN[1]}, "
              f"LP_NUM_THREADS={session.env['LP_NUM_THREADS']}")
        # Cold: the saver is the first Wine program since the server ended.
        saver = session.start_saver("/s")
        shown, frame, picture = first_picture(session, saver)
        print(f"cold Wine server: window shown {shown:.2f} s, first frame {frame:.2f} s, "
              f"sprites in view {picture:.2f} s after process start "
              "(each screenshot takes ~0.1 s)")
        session.xdotool("click", "1")
        session.expect_exit(saver)

        # Warm: the Wine server and its desktop already run.
        saver = session.start_saver("/s")
        shown, frame, picture = first_picture(session, saver)
        print(f"warm Wine server: window shown {shown:.2f} s, first frame {frame:.2f} s, "
              f"sprites in view {picture:.2f} s")
        session.xdotool("click", "1")
        session.expect_exit(saver)

        # Running: CPU time of the saver's process, and the frame rate Mesa's HUD counts.
        saver = session.start_saver("/s", hud=True)
        first_picture(session, saver)
        time.sleep(1.0)  # past start-up
        cpu0, wall0 = cpu_seconds(saver.pid), time.monotonic()
        time.sleep(args.seconds)
        cpu1, wall1 = cpu_seconds(saver.pid), time.monotonic()
        print(f"CPU time per second of running: {(cpu1 - cpu0) / (wall1 - wall0):.2f} s "
              f"(over {wall1 - wall0:.1f} s; 1.00 is one core busy)")
        rates = session.presented_frames(saver)
        if rates:
            print(f"frames per second (Mesa HUD): mean {sum(rates) / len(rates):.1f}, "
                  f"min {min(rates):.1f}, max {max(rates):.1f}")
        session.xdotool("click", "1")
        session.expect_exit(saver)


if __name__ == "__main__":
    main()
