#!/usr/bin/env python3
"""The headless front end draws the show render_show draws: same seed, size and scene time,
the same bytes, whether its host calls every 5 ms or every 10 ms; and the push pacing draws
one frame per 10 ms of the host's clock.

    headless_same_show.py PRISMORA_HEADLESS RENDER_SHOW WORK_FOLDER
"""
import os
import subprocess
import sys

SIZE = (320, 200)
SEED = 1766000123
SECONDS = 6


def main():
    headless, render_show, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    failures = []
    for mirrors in ("on", "off"):
        png = os.path.join(work, f"show_{mirrors}.png")
        subprocess.run([render_show, "--size", f"{SIZE[0]}x{SIZE[1]}", "--seed", str(SEED),
                        "--mirrors", mirrors, "--times", str(SECONDS), "--out", work,
                        "--prefix", f"show_{mirrors}"], check=True)
        expected = subprocess.run(["convert", png, "rgb:-"], check=True,
                                  capture_output=True).stdout
        for period in (5, 10):
            raw = os.path.join(work, f"headless_{mirrors}_{period}.rgb")
            extra = [] if mirrors == "on" else ["plain"]
            run = subprocess.run([headless, str(SIZE[0]), str(SIZE[1]), str(SEED),
                                  str(SECONDS), str(period), raw, *extra], check=True,
                                 capture_output=True, text=True)
            calls = SECONDS * 1000 // period + 1
            frames = SECONDS * 100 + 1
            if run.stdout.split() != ["frames", str(frames), "calls", str(calls)]:
                failures.append(f"mirrors {mirrors}, a call every {period} ms: "
                                f"{run.stdout.strip()}, not {frames} frames in {calls} calls")
            with open(raw, "rb") as f:
                got = f.read()
            if len(got) != len(expected):
                failures.append(f"mirrors {mirrors}, every {period} ms: {len(got)} bytes, "
                                f"not {len(expected)}")
                continue
            differing = sum(1 for i in range(0, len(got), 3) if got[i:i + 3] != expected[i:i + 3])
            print(f"mirrors {mirrors}, a call every {period} ms: {differing} pixels differ")
            if differing:
                failures.append(f"mirrors {mirrors}, every {period} ms: {differing} pixels "
                                "differ from render_show's frame")
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
