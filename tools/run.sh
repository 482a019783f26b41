#!/usr/bin/env bash
# Builds prismora.scr and runs it under Wine as the full-screen saver (/s).
# With $DISPLAY set it runs on that display until you press a key, click or move the mouse.
# Without a display it runs in a virtual X display, saves a screenshot after a few seconds
# (out/prismora-screenshot.png, or the path given as the first argument) and ends the saver.
#
# With --linux first it builds and runs the X11 display mode, prismora, instead: in a window
# of its own on $DISPLAY (q, Escape or the close button end it), or without a display on the
# root window of a virtual one, with the screenshot as above, ended by SIGTERM.
#
# With --web first it builds the browser page (build/web/web/index.html) and opens it in
# Chromium on $DISPLAY; without a display it runs the page in headless Chromium and saves a
# screenshot (out/prismora-web-screenshot.png, or the path given).
set -euo pipefail
cd "$(dirname "$0")/.."

linux= web=
if [ "${1:-}" = "--linux" ]; then
  linux=1
  shift
elif [ "${1:-}" = "--web" ]; then
  web=1
  shift
fi

bash tools/setup.sh
if [ -n "$web" ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web --target prismora_web
  page=$PWD/build/web/web
  if [ -n "${DISPLAY:-}" ]; then
    echo "run: the page is $page/index.html; close the browser window to end it"
    # Chromium's sandbox refuses to run as root; as anyone else it stays on.
    sandbox=()
    [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
    exec chromium "${sandbox[@]}" --user-data-dir="$(mktemp -d)" --no-first-run \
      "file://$page/index.html"
  fi
  shot=${1:-out/prismora-web-screenshot.png}
  mkdir -p "$(dirname "$shot")"
  PYTHONDONTWRITEBYTECODE=1 python3 tools/web_screenshot.py "$page" "$shot"
  echo "run: no display; screenshot of the page in headless Chromium in $shot"
  exit 0
fi
if [ -n "$linux" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native --target prismora_x11
  program=$PWD/build/native/x11/prismora
  export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
  if [ -n "${DISPLAY:-}" ]; then
    echo "run: press q or Escape, or close the window, to end it"
    exec "$program"
  fi
else
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target prismora_scr
  scr=$PWD/build/windows/win32/prismora.scr
fi

# The Wine environment and $WINE (without address-space randomisation), from the one place
# the tests take it from too.
eval "$(python3 tests/e2e/wine_env.py --shell)"

if [ -n "${DISPLAY:-}" ]; then
  echo "run: press a key, click or move the mouse to end the saver"
  exec $WINE "$scr" /s
fi

shot=${1:-out/prismora-screenshot.png}
mkdir -p "$(dirname "$shot")"
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

xvfb_pid= saver_pid= ready=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null || true
  # Wine's helper processes end on their own once the saver is gone; give them the display
  # until then.
  [ -z "$linux" ] && { timeout 30 wineserver -w 2>/dev/null || true; }
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$ready" ] && rm -f "$ready"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the file (a file, not a pipe:
# Xvfb may write the number twice, and a pipe closed in between would end it).
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$ready" && break; sleep 0.1; done
number=$(head -n 1 "$ready" | tr -dc 0-9)
[ -n "$number" ] || { echo "run: the virtual display did not start" >&2; exit 1; }
export DISPLAY=:$number
xdpyinfo >/dev/null 2>&1 || { echo "run: the virtual display did not start" >&2; exit 1; }

if [ -n "$linux" ]; then
  echo "run: no display; running on the root window of a virtual 1280 x 720 display"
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

echo "run: no display; running in a virtual 1280 x 720 display"
$WINE "$scr" /s &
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
