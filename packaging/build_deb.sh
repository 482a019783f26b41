#!/usr/bin/env bash
# Builds the Debian packages of the X11 display mode, prismora_VERSION_amd64.deb, and of the
# Wayland client, prismora-wayland_VERSION_amd64.deb, into a folder (build/deb unless given): the tracked files of this tree are copied into a fresh source tree
# there with packaging/debian/ as its debian/, and dpkg-buildpackage builds the binary
# packages in it, so nothing is written beside this tree. Needs the packages tools/setup.sh
# installs.
#
# usage: packaging/build_deb.sh [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$here/build/deb}" && cd "${1:-$here/build/deb}" && pwd)
version=$(dpkg-parsechangelog -l "$here/packaging/debian/changelog" -S Version)
upstream=${version%-*}

source_tree="$out/prismora-$upstream"
rm -rf "$source_tree" "$out"/prismora_* "$out"/prismora-dbgsym_* "$out"/prismora-wayland_* \
  "$out"/prismora-wayland-dbgsym_*
mkdir -p "$source_tree"
if git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$here" ls-files -z | (cd "$here" && tar --null -T - -cf -) | tar -C "$source_tree" -xf -
else
  tar -C "$here" --exclude=./build --exclude=./dist -cf - . | tar -C "$source_tree" -xf -
fi
rm -rf "$source_tree/debian"
cp -a "$here/packaging/debian" "$source_tree/debian"

(cd "$source_tree" && dpkg-buildpackage -b -us -uc -j"$(nproc)")
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
for package in prismora prismora-wayland; do
  deb="$out/${package}_${version}_$arch.deb"
  [ -f "$deb" ] || { echo "build_deb: $deb was not made" >&2; exit 1; }
  echo "build_deb: $deb"
done
