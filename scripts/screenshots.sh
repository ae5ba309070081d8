#!/usr/bin/env bash
# Redoes the README's pictures (docs/screenshot.png, recording.png, analysis.png) from the real
# window under a virtual X server, against the simulated meter with its quick profile and the demo
# table that ./run.sh gives a newcomer. Two runs of the profile: about six minutes.
# Usage: scripts/screenshots.sh [BUILD_DIR [PICTURE_FOLDER]]   (default build and docs)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
pictures=$(mkdir -p "${2:-docs}" && cd "${2:-docs}" && pwd)
scripts/install-deps.sh
scripts/build.sh "$dir" --target screenshots --target metersim

work=$(mktemp -d)
meter_pid=
stop() {
  [ -z "$meter_pid" ] || kill "$meter_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

# Each run starts from a fresh simulator, at room temperature like a cold board.
start_meter() {
  [ -z "$meter_pid" ] || { kill "$meter_pid"; wait "$meter_pid" 2>/dev/null || true; }
  rm -f "$work/meter.out"
  "$dir/bin/metersim" --quick-profile --link "$work/meter.tty" >"$work/meter.out" 2>&1 &
  meter_pid=$!
  for _ in $(seq 100); do grep -qs '^ready ' "$work/meter.out" && break; sleep 0.1; done
  grep -qs '^ready ' "$work/meter.out" || { cat "$work/meter.out" >&2; exit 1; }
}

printf '[Ports]\nCOM1=%s\n' "$work/meter.tty" >"$work/thermograph.INI"
cp tools/metersim/QuickProfile.dt "$work/thermograph.dt"
# A screen of the design's size, so that the window shows as it does on the operator's PC.
shoot() { xvfb-run -a -s "-screen 0 1280x800x24" "$dir/bin/screenshots" "$@"; }
start_meter
shoot record "$work" "$work/last-good-run.Ps"
start_meter
shoot pictures "$work" "$pictures" "$work/last-good-run.Ps"
