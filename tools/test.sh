#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds every target (native, sanitizers, Windows, fuzzers) and
# runs every test: native unit and offscreen GL tests, the real prismora.scr end to end under
# Wine in Xvfb, the Windows test programs under Wine, the native tests again under the address
# and undefined-behaviour sanitizers, and each fuzzer for 30 s.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

# Warnings are errors in CI; a newcomer's differing compiler only warns.
werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi

export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/prismora/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Keep llvmpipe from taking every core, so a 2-core machine stays responsive.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

echo "== style"
files=$(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror $files
if grep -rln 'windows\.h' render effects assets; then
  echo "the portable core must not include windows.h" >&2
  exit 1
fi
# Includes point one way (docs/internals.md): each folder includes none of those named after it.
includes_none_of() {
  local folder=$1 other
  shift
  for other in "$@"; do
    if grep -rln "#include \"$other/" "$folder"; then
      echo "$folder/ must not include $other/" >&2
      exit 1
    fi
  done
}
includes_none_of platform render effects assets shell
includes_none_of assets render effects shell
includes_none_of render effects shell
includes_none_of effects shell

jobs=$(nproc)
build() {
  cmake --preset "$1" -DPRISMORA_WERROR=$werror >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

echo "== build"
build windows
build native
build asan

echo "== tests: native unit and offscreen GL"
ctest --preset native -j "$jobs"
echo "== tests: prismora.scr end to end under Wine in Xvfb"
ctest --preset wine -j "$jobs"
echo "== tests: Windows test programs under Wine"
# Start Wine's server and its helper processes once, before ctest: a helper started by a
# test program would inherit that test's output pipe and hold it open for seconds after the
# program has ended.
mkdir -p "$WINEPREFIX"
wineserver -p60
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --preset windows -j "$jobs"
wineserver -k 2>/dev/null || true
trap - EXIT
echo "== tests: sanitizers"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --preset asan -j "$jobs"
echo "== fuzzing: each outside input for 30 s"
bash fuzz/run.sh 30
echo "== all tests passed"
