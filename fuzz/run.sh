#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) in
# build/fuzz and runs each for the given number of seconds (default 30): every fuzz/fuzz_*.cpp
# whose program this configuration built (fuzz/CMakeLists.txt says which it leaves out),
# starting from the committed corpus in fuzz/corpus/<target>/ (made, empty, for a target that
# has none yet). New inputs go to build/fuzz/corpus/<target>/, crashes to build/fuzz/crashes/.
# Exits non-zero when a target finds a fault, or when no target was built.
#
# usage: fuzz/run.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build/fuzz  # the binary folder of the fuzz preset

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Mesa's driver-wide caches live until exit (see tests/lsan.supp); one rasteriser thread.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LP_NUM_THREADS=0

ran=0
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  target=${name#fuzz_}
  if [ ! -x "$build/fuzz/$name" ]; then
    echo "== $name: not built in this configuration; skipped"
    continue
  fi
  mkdir -p "$build/corpus/$target" "$build/crashes" "fuzz/corpus/$target"
  echo "== $name for $seconds s"
  # close_fd_mask=2: libjpeg's warnings on broken images would flood the log; the fuzzer's
  # own report still comes through.
  log="$build/$name.log"
  status=0
  "$build/fuzz/$name" -max_total_time="$seconds" -close_fd_mask=2 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" "fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$name found a fault (exit $status); the input is in $build/crashes/" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || { echo "no fuzz target was built in $build" >&2; exit 1; }
