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
    # A profile of its own, removed when the browser has ended.
    profile=$(mktemp -d "${TMPDIR:-/tmp}/prismora-chromium-XXXXXX")
    trap 'rm -rf "$profile"' EXIT
    chromium "${sandbox[@]}" --user-data-dir="$profile" --no-first-run \
      "file://$page/index.html"
    exit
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

# No display: a virtual one, started and ended as the tests start theirs (tests/e2e/display.py
# picks a free display number, waits for the server and ends it after the run), in which
# tools/run_screenshot.sh runs the program, saves the screenshot and ends it.
if [ -n "$linux" ]; then
  echo "run: no display; running on the root window of a virtual 1280 x 720 display"
  PYTHONDONTWRITEBYTECODE=1 exec python3 tests/e2e/display.py --screen 1280x720 -- \
    bash tools/run_screenshot.sh linux "$program" "$shot"
fi
echo "run: no display; running in a virtual 1280 x 720 display"
PYTHONDONTWRITEBYTECODE=1 exec python3 tests/e2e/display.py --screen 1280x720 -- \
  bash tools/run_screenshot.sh windows "$scr" "$shot"
