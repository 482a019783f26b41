#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds every target (native, sanitizers, Windows, the browser
# page, fuzzers) and runs every test: the Windows test programs under Wine, the core's unit
# tables built for WebAssembly in node, native unit and offscreen GL tests with the X11
# display mode end to end in Xvfb (beside the XScreenSaver daemon), the Wayland front end on
# headless sway and weston, and the browser page in headless Chromium,
# the native tests again under the address and undefined-behaviour sanitizers, each fuzzer
# for 30 s, and beside all of these the real prismora.scr end to end under Wine in Xvfb; and
# the release, built twice from two clones of HEAD that must give the same bytes, its zip
# unpacked and run among the end-to-end cases.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

# Warnings are errors in CI; a newcomer's differing compiler only warns.
werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi

# The Wine environment (prefix, Wine's own defaults, llvmpipe's threads, $WINE), from the
# one place the harness takes it from too.
eval "$(python3 tests/e2e/wine_env.py --shell)"

echo "== style"
files=$(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror $files
# The include boundaries (tools/check_includes.py) are a ctest test of the native build.

# Steps that run in the background, each in a session of its own: a failure of the steps
# beside them stops every process of theirs.
background=()
stop_background() {
  local pid
  for pid in "${background[@]}"; do kill -TERM -- -"$pid" 2>/dev/null || true; done
}
trap stop_background EXIT

# The release is built twice from two clones of HEAD, which must give the same bytes
# (tools/release_check.sh); it runs beside the builds, and the end-to-end cases unpack and
# run the first clone's zip.
release_check=build/release-check
release_log=build/release-check.log
mkdir -p build
setsid bash tools/release_check.sh "$release_check" >"$release_log" 2>&1 &
release_pid=$!
background+=("$release_pid")

jobs=$(nproc)
build() {
  local preset=$1
  shift
  cmake --preset "$preset" -DPRISMORA_WERROR=$werror "$@" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}

echo "== build"
build windows
build web
build native -DPRISMORA_RELEASE_DIST="$PWD/$release_check/a/dist"
build asan
# The install preset: the display mode and the Wayland client, configured with only what
# they need (no OSMesa, no libpng, which only the tests and tools use).
build linux
if grep -Eq '^(OSMESA|PNG)_' build/linux/CMakeCache.txt; then
  echo "the linux preset looks for OSMesa or libpng" >&2
  exit 1
fi
# What README's install from source installs: the display mode, the command that adds it
# to a user's list of the daemon's modes, and the Wayland client.
staged=$(mktemp -d)
cmake --install build/linux --prefix "$staged" >/dev/null
for installed in libexec/xscreensaver/prismora bin/prismora-add-to-xscreensaver \
  bin/prismora-wayland; do
  [ -x "$staged/$installed" ] || { echo "the linux preset installs no $installed" >&2; exit 1; }
done
rm -rf "$staged"

echo "== tests: Windows test programs under Wine"
# Start Wine's server and its helper processes once, before ctest: a helper started by a
# test program would inherit that test's output pipe and hold it open for seconds after the
# program has ended.
mkdir -p "$WINEPREFIX"
wineserver -p60
trap 'wineserver -k 2>/dev/null || true; stop_background' EXIT
$WINE cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --preset windows -j "$jobs"
wineserver -k 2>/dev/null || true
trap stop_background EXIT

echo "== tests: the core's unit tables built for WebAssembly, in node"
ctest --preset web -j "$jobs"

echo "== release: two builds from two clones of HEAD give the same bytes"
release_status=0
wait "$release_pid" || release_status=$?
cat "$release_log"
[ "$release_status" -eq 0 ] || exit "$release_status"

# The end-to-end cases take turns on two Wine prefixes, two cases at a time, each with a
# display of its own; they run in the background, beside the native tests, the sanitizers and
# the fuzzers, and their report follows those. A missing Windows build or release would only
# skip them, so here it is an error.
for built in build/windows/win32/prismora.scr build/windows/tests/e2e/prismora_e2e_host.exe \
             build/web/web/prismora.js \
             build/windows/tests/e2e/prismora_window_proc_test.exe \
             "$release_check"/a/dist/prismora-*-windows-x64.zip "$release_check"/a/dist/SHA256SUMS; do
  [ -f "$built" ] || { echo "$built is missing" >&2; exit 1; }
done
e2e_log=build/native/e2e.log
setsid ctest --preset wine >"$e2e_log" 2>&1 &
e2e_pid=$!
background+=("$e2e_pid")
echo "== tests: native unit and offscreen GL, the X11 display mode in Xvfb, the Wayland front end in sway and weston, the page in Chromium"
ctest --preset native -j "$jobs"
echo "== tests: native unit and offscreen GL under the address and undefined-behaviour sanitizers"
ctest --preset asan -j "$jobs"
echo "== fuzzing: each outside input for 30 s"
bash fuzz/run.sh 30
echo "== tests: prismora.scr end to end under Wine in Xvfb"
e2e_status=0
wait $e2e_pid || e2e_status=$?
trap - EXIT
cat "$e2e_log"
[ "$e2e_status" -eq 0 ] || exit "$e2e_status"
echo "== all tests passed"
