#!/usr/bin/env python3
"""callgrind_share: instructions per frame in our own code against those in the GL driver.

Runs bench/frame_profile under valgrind's callgrind (instruction counts, repeatable), counting
only inside profiledFrames, and attributes every instruction to the object file whose code
executed it: our program (renderer, effect, loader, the benchmark's frame loop) against
libOSMesa/libgallium, libLLVM, the shaders llvmpipe compiled at run time (no object file),
libGLU, libc and the rest.

usage: callgrind_share.py [--build build/native] [--frames N] [WxH ...]
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

NAMED = re.compile(r"^\((\d+)\)(?: (.*))?$")


def parse(path):
    """Self cost (Ir) per (object, function) from a callgrind output file."""
    names = {"ob": {}, "fn": {}}
    cost = collections.Counter()
    current_ob = current_fn = "???"
    skip_next_cost = False

    def resolve(kind, text):
        match = NAMED.match(text)
        if not match:
            return text
        number, name = match.groups()
        table = names[kind]
        if name is not None:
            table[number] = name
        return table.get(number, "???")

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, _, value = line.partition("=")
            if key in ("ob",):
                current_ob = resolve("ob", value)
            elif key == "cob":
                resolve("ob", value)
            elif key == "fn":
                current_fn = resolve("fn", value)
            elif key == "cfn" or key == "cfi":
                if key == "cfn":
                    resolve("fn", value)
            elif key == "calls":
                skip_next_cost = True
            elif line[0].isdigit() or line[0] in "+-*":
                fields = line.split()
                if len(fields) < 2:
                    continue
                if skip_next_cost:
                    skip_next_cost = False  # inclusive cost of a call, not self cost
                    continue
                cost[(current_ob, current_fn)] += int(fields[1])
    return cost


def group(object_path, program):
    if object_path == "???":
        return "run-time shaders (llvmpipe JIT)"
    if os.path.realpath(object_path) == os.path.realpath(program):
        return "our program"
    base = os.path.basename(object_path)
    for name in ("libgallium", "libOSMesa", "libLLVM", "libGLU", "libglapi", "libc.so", "libm.so",
                 "libstdc++", "ld-linux"):
        if base.startswith(name):
            return name.replace(".so", "")
    return base


def profile(program, width, height, frames):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        env = dict(os.environ, LP_NUM_THREADS="0")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        "--collect-atstart=no", "--toggle-collect=profiledFrames*",
                        program, str(width), str(height), str(frames)],
                       env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return parse(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/native")
    parser.add_argument("--frames", type=int, default=20)
    parser.add_argument("sizes", nargs="*", default=["1920x1080", "152x112"])
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "frame_profile")
    if not os.path.exists(program):
        print(f"missing {program}: build the native preset first", file=sys.stderr)
        return 1
    for size in args.sizes:
        width, height = (int(v) for v in size.split("x"))
        cost = profile(program, width, height, args.frames)
        total = sum(cost.values())
        by_group = collections.Counter()
        ours = collections.Counter()
        for (ob, fn), ir in cost.items():
            name = group(ob, program)
            by_group[name] += ir
            if name == "our program":
                ours[fn] += ir
        print(f"\n{width} x {height}, {args.frames} frames: "
              f"{total / args.frames / 1e6:.2f} M instructions per frame")
        print(f"  {'where':40s} {'per frame':>14s} {'share':>8s}")
        for name, ir in by_group.most_common():
            print(f"  {name:40s} {ir / args.frames:14,.0f} {100.0 * ir / total:7.3f}%")
        print("  our program's own functions, most costly first:")
        for fn, ir in ours.most_common(8):
            print(f"    {fn[:60]:60s} {ir / args.frames:12,.0f} {100.0 * ir / total:7.3f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
