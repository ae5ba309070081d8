#!/usr/bin/env bash
# Checks how scripts/run-with-meter.sh sets up a newcomer's demo: with no meter configured it starts
# the simulator with its quick profile and gives a fresh table the matching demo row; a table that
# is there is left alone, and with a real meter configured neither the simulator nor the demo table
# is used. The program and the simulator are stand-ins that record how they were started.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

bin=$work/bin
mkdir -p "$bin"
cat > "$bin/thermograph" <<'STUB'
#!/usr/bin/env bash
echo "program $*" >> "$(dirname "$0")/calls"
STUB
cat > "$bin/metersim" <<'STUB'
#!/usr/bin/env bash
echo "metersim $*" >> "$(dirname "$0")/calls"
echo "ready ${*: -1}"
exec sleep 30
STUB
chmod +x "$bin/thermograph" "$bin/metersim"
run() { QT_QPA_PLATFORM=offscreen "$source_dir/scripts/run-with-meter.sh" "$bin" > "$work/out" 2>&1 ||
  fail "run-with-meter.sh failed: $(cat "$work/out")"; }

run
grep -q -- '^metersim --quick-profile --link ' "$bin/calls" || fail "the simulator was started as: $(cat "$bin/calls")"
cmp -s "$bin/thermograph.dt" "$source_dir/tools/metersim/QuickProfile.dt" ||
  fail "a fresh table did not get the demo row"

echo "the operator's own table" > "$bin/thermograph.dt"
run
[ "$(cat "$bin/thermograph.dt")" = "the operator's own table" ] || fail "an existing table was replaced"

rm "$bin/thermograph.dt" "$bin/calls"
printf '[Ports]\nCOM1=/dev/ttyUSB0\n' > "$bin/thermograph.INI"
run
[ ! -e "$bin/thermograph.dt" ] || fail "the demo table was put beside a real meter"
! grep -q '^metersim' "$bin/calls" || fail "the simulator was started beside a real meter"
echo "run-with-meter.sh gives a fresh table the demo row and leaves a real setup alone"
