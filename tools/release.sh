#!/usr/bin/env bash
# Builds the Windows release and the browser page from the committed sources and packs them:
#   dist/prismora-<version>-windows-x64.zip  prismora.scr, README.txt, LICENSE.txt and
#                                            THIRD-PARTY-NOTICES.txt (texts with CRLF)
#   dist/prismora-<version>-web.zip          index.html, page.js, page.css, prismora.js,
#                                            favicon.ico, preview.png, manifest.webmanifest,
#                                            service_worker.js, icon-192.png, icon-512.png
#                                            and the same three texts for the page
#   dist/SHA256SUMS                          their SHA-256 sums, for sha256sum -c
# The build is reproducible: the same commit gives the same bytes, in any folder, at any time.
#
#   bash tools/release.sh [--allow-dirty]
#
# With uncommitted changes to tracked files it refuses: such a zip matches no commit, so no one
# could rebuild it, and its product version says "-dirty". --allow-dirty builds it anyway, to
# try the packaging out, with a warning.
set -euo pipefail
cd "$(dirname "$0")/.."

allow_dirty=0
for argument in "$@"; do
  case $argument in
    --allow-dirty) allow_dirty=1 ;;
    *) echo "usage: bash tools/release.sh [--allow-dirty]" >&2; exit 2 ;;
  esac
done

bash tools/setup.sh

# Uncommitted changes as the version resource counts them (cmake/commit_version.cmake):
# tracked files only.
changes=$(git status --porcelain --untracked-files=no)
if [ -n "$changes" ]; then
  {
    echo "release: ************************************************************************"
    echo "release: the working tree has uncommitted changes:"
    printf '%s\n' "$changes" | sed 's/^/release:   /'
    if [ $allow_dirty -eq 0 ]; then
      echo "release: a release is built from a commit, so that anyone can rebuild it byte for"
      echo "release: byte; commit (or stash) the changes first, or pass --allow-dirty to try the"
      echo "release: packaging out."
      echo "release: ************************************************************************"
      exit 1
    fi
    echo "release: BUILDING ANYWAY (--allow-dirty): this zip matches no commit and its"
    echo "release: product version ends in -dirty; do not publish it."
    echo "release: ************************************************************************"
  } >&2
fi

# The time of the release is that of its commit: the linker writes it into the PE header and
# the zip gives it to every member. The environment's compiler flags would change the binary.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS
export LC_ALL=C

build=build/release
rm -rf "$build"
cmake --preset windows -B "$build" -DPRISMORA_TESTS=OFF -DPRISMORA_WERROR=ON >/dev/null
cmake --build "$build" --target prismora_scr -j "$(nproc)"

# The version as CMake configured it, from the header it generated: kept in one place, the
# project() line.
version=$(sed -n 's/^#define PRISMORA_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/prismora_version.h")
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "release: no version x.y.z in $build/generated/prismora_version.h" >&2
  exit 1
fi

zip=prismora-$version-windows-x64.zip
rm -rf dist
mkdir dist
python3 tools/release_zip.py "dist/$zip" "$SOURCE_DATE_EPOCH" \
  prismora.scr="$build/win32/prismora.scr" \
  README.txt="$build/release/README.txt" \
  LICENSE.txt=LICENSE \
  THIRD-PARTY-NOTICES.txt=release/THIRD-PARTY-NOTICES.txt

# The browser page: the same commit for WebAssembly, its files with the web README, the
# licence and the notices of what prismora.js carries.
web_build=build/release-web
rm -rf "$web_build"
cmake --preset web -B "$web_build" -DPRISMORA_TESTS=OFF -DPRISMORA_WERROR=ON >/dev/null
cmake --build "$web_build" --target prismora_web -j "$(nproc)"
web_zip=prismora-$version-web.zip
python3 tools/release_zip.py "dist/$web_zip" "$SOURCE_DATE_EPOCH" \
  index.html="$web_build/web/index.html" \
  page.js="$web_build/web/page.js" \
  page.css="$web_build/web/page.css" \
  prismora.js="$web_build/web/prismora.js" \
  favicon.ico="$web_build/web/favicon.ico" \
  preview.png="$web_build/web/preview.png" \
  manifest.webmanifest="$web_build/web/manifest.webmanifest" \
  service_worker.js="$web_build/web/service_worker.js" \
  icon-192.png="$web_build/web/icon-192.png" \
  icon-512.png="$web_build/web/icon-512.png" \
  README.txt="$web_build/release/README.txt" \
  LICENSE.txt=LICENSE \
  THIRD-PARTY-NOTICES.txt=release/web/THIRD-PARTY-NOTICES.txt

(cd dist && sha256sum "$zip" "$web_zip" >SHA256SUMS)
echo "release: dist/$zip"
echo "release: dist/$web_zip"
echo "release: dist/SHA256SUMS: $(cat dist/SHA256SUMS)"
