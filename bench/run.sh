#!/usr/bin/env bash
# Runs every benchmark and prints its table: frame cost (wall and CPU, against a clear-only
# and a backdrop-only frame), instructions per frame in our code against the GL driver
# (callgrind), start-up to the first frame natively and under Wine with the atlas load
# against a bare decode, and the X11 display mode's start-up, CPU per frame (the same show as
# the Windows saver under Wine in each round), CPU while covered and allocations, the Wayland
# front end's CPU per frame in headless sway and weston beside the X11 display mode's in Xvfb
# (the same show in each round), and the browser page's frame
# rate, CPU per frame and download sizes in headless Chromium. With --long it also runs the 10-minute
# resident-memory run of the saver under Wine. Figures, not pass/fail: nothing here is part of the test command.
#
# usage: bench/run.sh [--long]
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset native >/dev/null
cmake --build --preset native --target photo_bench frame_profile startup_bench prismora_x11 x11_bench \
  prismora_wayland

eval "$(python3 tests/e2e/wine_env.py --shell)"
# The Wine benchmarks use the end-to-end tests' session module; no caches in the tree.
export PYTHONPATH=$PWD/tests/e2e:$PWD/tests/x11${PYTHONPATH:+:$PYTHONPATH}
export PYTHONDONTWRITEBYTECODE=1

echo "== frame cost"
for threads in 2 0; do LP_NUM_THREADS=$threads build/native/bench/photo_bench; done
echo "== instructions per frame (callgrind, one rasteriser thread on the calling thread)"
python3 bench/callgrind_share.py --build build/native
echo "== start-up"
python3 bench/startup.py --native build/native --windows build/windows
python3 bench/wine_startup.py --scr build/windows/win32/prismora.scr \
  --host build/windows/tests/e2e/prismora_e2e_host.exe
echo "== the X11 display mode at 1920 x 1080, beside prismora.scr /s under Wine"
python3 bench/x11_bench.py --native build/native --windows build/windows
echo "== the Wayland front end in headless sway and weston, beside the X11 display mode in Xvfb"
python3 bench/wayland_bench.py --native build/native
echo "== the browser page in headless Chromium on SwiftShader"
cmake --preset web >/dev/null
cmake --build --preset web --target prismora_web
python3 bench/web_bench.py --web build/web/web
if [ "${1:-}" = "--long" ]; then
  echo "== resident memory over 10 minutes under Wine"
  python3 bench/wine_memory.py --windows build/windows --minutes 10
fi
