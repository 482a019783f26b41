#!/usr/bin/env bash
# Runs a built program on $DISPLAY for a few seconds of the show, saves a screenshot of the
# whole screen and ends the program as its user would; tools/run.sh runs it in a virtual
# display when there is none.
#   windows SCR SHOT: prismora.scr /s under Wine ($WINE), ended by a click
#   linux PROGRAM SHOT: the X11 display mode on the root window, ended by SIGTERM
# Exits non-zero when the program ends early, does not end, or ends with another status than 0.
set -euo pipefail
mode=$1 program=$2 shot=$3
cd "$(dirname "$0")/.."
if [ "$mode" = windows ]; then
  # The Wine environment and $WINE, from the one place the tests take it from too.
  eval "$(python3 tests/e2e/wine_env.py --shell)"
fi

saver_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null || true
  # Wine's helper processes end on their own once the saver is gone; give them the display
  # until then.
  [ "$mode" = windows ] && { timeout 30 wineserver -w 2>/dev/null || true; }
}
trap cleanup EXIT

if [ "$mode" = linux ]; then
  "$program" -root &
  saver_pid=$!
  # The first frame replaces the black root window.
  for _ in $(seq 300); do
    kill -0 "$saver_pid" 2>/dev/null || { echo "run: prismora ended early" >&2; exit 1; }
    [ "$(xwd -root -silent | convert xwd:- -format '%[fx:maxima]' info:)" != 0 ] && break
    sleep 0.1
  done
  sleep 4  # a few seconds of the show
  xwd -root -silent | convert xwd:- "$shot"
  echo "run: screenshot in $shot"
  kill -TERM "$saver_pid"
  code=0
  wait "$saver_pid" || code=$?
  saver_pid=
  echo "run: prismora ended with exit code $code"
  [ "$code" -eq 0 ] || exit 1
  exit 0
fi

$WINE "$program" /s &
saver_pid=$!
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^SaverWindow$' >/dev/null 2>&1 && break
  kill -0 "$saver_pid" 2>/dev/null || { echo "run: the saver ended early" >&2; exit 1; }
  sleep 0.1
done
sleep 4  # a few seconds of the show
xwd -root -silent | convert xwd:- "$shot"
echo "run: screenshot in $shot"

# End the saver the way a user does: a click.
xdotool click 1
for _ in $(seq 150); do kill -0 "$saver_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$saver_pid" 2>/dev/null; then
  echo "run: the saver did not end after a click" >&2
  exit 1
fi
if wait "$saver_pid"; then
  saver_pid=
  echo "run: the saver ended with exit code 0"
else
  code=$?
  saver_pid=
  echo "run: the saver ended with exit code $code" >&2
  exit 1
fi
