#!/bin/sh
# commit_time_link.sh SOURCE_DIR LINK COMMAND...: runs the link command with SOURCE_DATE_EPOCH,
# the time binutils' PE linker writes into the file header, set to the time of the last commit
# of the source tree, so that the same commit links to the same bytes whenever it is built.
# A SOURCE_DATE_EPOCH set by the caller (tools/release.sh, a packager) is kept. Outside a git
# checkout nothing is set and the linker writes the current time.
source_dir=$1
shift
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
    SOURCE_DATE_EPOCH=$epoch
    export SOURCE_DATE_EPOCH
  fi
fi
exec "$@"
