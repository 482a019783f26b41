#!/usr/bin/env bash
# Installs everything the native build, the Windows cross build, the browser build and every
# test need on a Debian 12 machine, then builds libjpeg-turbo for the Windows target and for
# WebAssembly from Debian's own source package. Idempotent: a second run only checks and
# returns.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${PRISMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/prismora}

packages=(
  build-essential cmake ninja-build pkg-config git
  libgl-dev libglu1-mesa-dev libosmesa6-dev libegl-dev libgles-dev mesa-utils
  libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev googletest libgtest-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev nasm dpkg-dev
  wine wine64 xvfb xdotool x11-utils x11-apps imagemagick
  povray fonts-dejavu-core python3 clang-format valgrind clang libclang-rt-14-dev faketime
  libx11-dev xscreensaver libxml2-utils
  libwayland-dev wayland-protocols libxkbcommon-dev weston sway grim wtype swayidle
  libjpeg-dev debhelper lintian man-db groff-base \
  emscripten nodejs chromium
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done

# apt-get source needs deb-src entries; add them beside the machine's own Debian sources.
src_list=/etc/apt/sources.list.d/prismora-deb-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      as_root tee "$src_list" >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      as_root tee "${src_list%.sources}.list" >/dev/null
  fi
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  as_root apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# libjpeg-turbo for x86_64-w64-mingw32, static, from Debian's source package.
jpeg_prefix="$cache/mingw64-libjpeg-turbo"
if [ ! -f "$jpeg_prefix/lib/libjpeg.a" ]; then
  work="$cache/src"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source -q --download-only libjpeg-turbo >/dev/null &&
    dpkg-source -x --no-check ./libjpeg-turbo_*.dsc libjpeg-turbo >/dev/null)
  cmake -S "$work/libjpeg-turbo" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/x86_64-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
    -DCMAKE_ASM_NASM_COMPILER=nasm >/dev/null
  cmake --build "$work/build" --target install >/dev/null
  rm -rf "$work"
  echo "setup: libjpeg-turbo for Windows installed in $jpeg_prefix"
fi
# libjpeg-turbo for the browser (WebAssembly), static, from the same source package. Its
# configure runs test programs in node, which needs emscripten's node modules and no
# experimental fetch; no SIMD for this target.
wasm_prefix="$cache/wasm-libjpeg-turbo"
if [ ! -f "$wasm_prefix/lib/libjpeg.a" ]; then
  work="$cache/src-wasm"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source -q --download-only libjpeg-turbo >/dev/null &&
    dpkg-source -x --no-check ./libjpeg-turbo_*.dsc libjpeg-turbo >/dev/null)
  NODE_PATH=/usr/share/nodejs emcmake cmake -S "$work/libjpeg-turbo" -B "$work/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$wasm_prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build "$work/build" --target install >/dev/null
  rm -rf "$work"
  echo "setup: libjpeg-turbo for WebAssembly installed in $wasm_prefix"
fi
echo "setup: ready (cache $cache)"
