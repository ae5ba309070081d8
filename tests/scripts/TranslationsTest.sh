#!/usr/bin/env bash
# Checks the translation sources against the program's texts: lupdate, run over the sources into a
# copy of translations/, must find nothing to add or to mark as gone, and no entry of the
# checked-in files may be unfinished, vanished or obsolete.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$source_dir"/translations/*.ts "$work/"
THERMOGRAPH_KEEP_VANISHED=1 "$source_dir/scripts/update-translations.sh" "$work"

status=0
for ts in "$source_dir"/translations/*.ts; do
  name=$(basename "$ts")
  if ! diff -u "$ts" "$work/$name"; then
    echo "FAILED: $name is not up to date with the program's texts:" \
      "run scripts/update-translations.sh and translate what it adds" >&2
    status=1
  fi
  if grep -nE 'type="(unfinished|vanished|obsolete)"' "$ts"; then
    echo "FAILED: $name has entries that are unfinished, vanished or obsolete" >&2
    status=1
  fi
done
exit $status
