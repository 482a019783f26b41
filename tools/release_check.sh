#!/usr/bin/env bash
# Checks that the release is reproducible: two fresh clones of HEAD, in folders whose paths
# differ in length, each run tools/release.sh side by side, the second a few seconds later and
# with its clock 400 days ahead (libfaketime); their prismora.scr and both zips must be the same
# bytes, and neither the saver nor the page's script may name a clone's folder, the dependency
# cache or a date.
#
#   bash tools/release_check.sh WORK_FOLDER
#
# WORK_FOLDER is emptied first. On success the first clone's release, the one the release
# case of the end-to-end tests unpacks and runs, is in WORK_FOLDER/a/dist.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: bash tools/release_check.sh WORK_FOLDER" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
bash "$source_dir/tools/setup.sh" >/dev/null  # faketime among the rest
rm -rf "$1"
mkdir -p "$1"
work=$(cd "$1" && pwd)

head=$(git -C "$source_dir" rev-parse HEAD)
first=$work/a
second=$work/another-clone/of-the-same-commit
for clone in "$first" "$second"; do
  git clone --quiet --no-checkout "$source_dir" "$clone"
  git -C "$clone" checkout --quiet --detach "$head"
done

echo "release check: building $(git -C "$source_dir" log -1 --format='%h %s' "$head")"
echo "release check:   in $first"
echo "release check:   in $second (a few seconds later, its clock 400 days ahead)"
(cd "$first" && bash tools/release.sh) >"$work/first.log" 2>&1 &
first_pid=$!
sleep 3
(cd "$second" && NO_FAKE_STAT=1 faketime -f +400d bash tools/release.sh) >"$work/second.log" 2>&1 &
second_pid=$!
status=0
wait $first_pid || { echo "release check: the build in $first failed:"; tail -30 "$work/first.log"; status=1; }
wait $second_pid || { echo "release check: the build in $second failed:"; tail -30 "$work/second.log"; status=1; }
[ $status -eq 0 ] || exit 1

differs=0
# same WHAT FILE_A FILE_B: both builds gave the same bytes, else says what differs and where.
same() {
  local what=$1 a=$2 b=$3
  if cmp -s "$a" "$b"; then
    echo "release check: $what is the same in both: $(sha256sum <"$a" | cut -d' ' -f1)"
    return
  fi
  differs=1
  echo "release check: FAILED: $what differs between the two release builds"
  sha256sum "$a" "$b" | sed 's/^/  /'
  echo "  $(cmp "$a" "$b" 2>&1 | head -1)"
  echo "  the first differing bytes (offset from 1, octal values in the first and second):"
  { cmp -l "$a" "$b" 2>/dev/null || true; } | head -8 | sed 's/^/    /'
  echo "  ($(cmp -l "$a" "$b" 2>/dev/null | wc -l) bytes differ; sizes $(stat -c %s "$a") and $(stat -c %s "$b"))"
}

scr_a=$first/build/release/win32/prismora.scr
scr_b=$second/build/release/win32/prismora.scr
same prismora.scr "$scr_a" "$scr_b"
if [ $differs -eq 1 ]; then
  echo "  the PE headers where they differ (objdump -p):"
  diff <(x86_64-w64-mingw32-objdump -p "$scr_a" | tail -n +3) \
       <(x86_64-w64-mingw32-objdump -p "$scr_b" | tail -n +3) | head -20 | sed 's/^/    /' || true
fi
zips=("$first"/dist/prismora-*-windows-x64.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || { echo "release check: no zip in $first/dist"; exit 1; }
zip_name=$(basename "${zips[0]}")
same "$zip_name" "$first/dist/$zip_name" "$second/dist/$zip_name"
web_zips=("$first"/dist/prismora-*-web.zip)
[ ${#web_zips[@]} -eq 1 ] && [ -f "${web_zips[0]}" ] || { echo "release check: no web zip in $first/dist"; exit 1; }
web_zip_name=$(basename "${web_zips[0]}")
same "$web_zip_name" "$first/dist/$web_zip_name" "$second/dist/$web_zip_name"
same SHA256SUMS "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS"

# What the saver must not carry, though both builds might agree on it: the path of the
# dependency cache, of either clone or of the checkout they come from, or a date, in the forms
# __DATE__ and ISO 8601 write it: the days of the two builds, and the commit's (GCC's __DATE__
# gives that one when SOURCE_DATE_EPOCH is set, so it would be the same in both).
cache=${PRISMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/prismora}
commit_time=$(git -C "$first" log -1 --format=%ct)
patterns=(-e "$work" -e "$source_dir" -e "$cache")
for day in now '400 days' "@$commit_time"; do
  patterns+=(-e "$(date -u --date="$day" +'%b %e %Y')" -e "$(date -u --date="$day" +%F)")
done
for scr in "$scr_a" "$scr_b" "$first/build/release-web/web/prismora.js" \
           "$second/build/release-web/web/prismora.js"; do
  found=$( { strings -a "$scr"; strings -a -el "$scr"; } | grep -F "${patterns[@]}" || true)
  if [ -n "$found" ]; then
    differs=1
    echo "release check: FAILED: $scr names a build folder, the cache or a date:"
    printf '%s\n' "$found" | head -5 | sed 's/^/    /'
  fi
done
[ $differs -eq 0 ] || exit 1
echo "release check: passed; the release is $first/dist/$zip_name"
