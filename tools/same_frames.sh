#!/usr/bin/env bash
# Checks that two render_show programs draw the same show: every PNG they write, byte for
# byte, and every line they print (scene time, wedge), over several seeds, scene times, sizes
# and both mirror settings. Used to hold a change to the core to frames identical to the ones
# before it: build render_show before the change, copy it aside, and compare it with the new
# one.
#
#   tools/same_frames.sh [-j JOBS] BEFORE_RENDER_SHOW AFTER_RENDER_SHOW
#
# Exit status 0 when all frames and lines are the same, 1 naming each that differs, 2 on a
# usage error or a program that fails.
set -euo pipefail

jobs=4
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
fi
if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 [-j JOBS] BEFORE_RENDER_SHOW AFTER_RENDER_SHOW" >&2
  exit 2
fi
before=$(realpath "$1")
after=$(realpath "$2")

seeds=(1766000123 1 4242)
times=0,0.01,3.5,12.5,21,47
sizes=(1280x720 640x480)
mirrors=(on off)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: which program (before or after), seed, size, mirrors. Its frames go to a folder
# of their own; what it prints, with the folder taken out, beside them.
run_one() {
  local which=$1 program=$2 seed=$3 size=$4 mirror=$5
  local out="$work/$which/$seed-$size-$mirror"
  mkdir -p "$out"
  if ! LP_NUM_THREADS=2 "$program" --seed "$seed" --size "$size" --mirrors "$mirror" \
        --times "$times" --out "$out" --prefix frame >"$out.log" 2>&1; then
    echo "$which: render_show failed for seed $seed, $size, mirrors $mirror:" >&2
    cat "$out.log" >&2
    return 1
  fi
  sed -i "s|$out/||" "$out.log"
}
export -f run_one
export work times

runs=()
for which in before after; do
  program=$before
  [ "$which" = after ] && program=$after
  for seed in "${seeds[@]}"; do
    for size in "${sizes[@]}"; do
      for mirror in "${mirrors[@]}"; do
        runs+=("$which $program $seed $size $mirror")
      done
    done
  done
done
if ! printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _; then
  exit 2
fi

status=0
compared=0
for log in "$work"/before/*.log; do
  name=$(basename "$log" .log)
  if ! cmp -s "$log" "$work/after/$name.log"; then
    echo "differs: what render_show prints for $name" >&2
    diff "$log" "$work/after/$name.log" >&2 || true
    status=1
  fi
  for frame in "$work/before/$name"/*.png; do
    other="$work/after/$name/$(basename "$frame")"
    compared=$((compared + 1))
    if [ ! -f "$other" ] || ! cmp -s "$frame" "$other"; then
      echo "differs: $name/$(basename "$frame")" >&2
      status=1
    fi
  done
  if [ "$(ls "$work/before/$name" | wc -l)" != "$(ls "$work/after/$name" | wc -l)" ]; then
    echo "differs: the number of frames written for $name" >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "the same: $compared frames of ${#seeds[@]} seeds, ${#sizes[@]} sizes, mirrors on and off"
fi
exit "$status"
