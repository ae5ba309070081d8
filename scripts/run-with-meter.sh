#!/usr/bin/env bash
# Runs Thermograph from BIN_DIR. When its settings file maps no COM1 (section [Ports]), or maps it to
# the simulated meter's link, a simulated meter is started for this run and COM1 is mapped to it; a
# COM1 that names a real device is left alone and no simulator is started (nor is the demo table
# put in place).
# Usage: scripts/run-with-meter.sh BIN_DIR [program arguments...]
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BIN_DIR [program arguments...]" >&2
  exit 2
fi
bin_dir=$(cd "$1" && pwd)
shift
program=$bin_dir/thermograph
simulator=$bin_dir/metersim

if [ ! -x "$program" ]; then
  echo "$program was not found; build it first (scripts/build.sh build)." >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot be shown.
To run Thermograph without a screen, start it under a virtual X server:
    xvfb-run -a ./run.sh
TEXT
  exit 1
fi

# The program keeps its settings beside itself when it may write there.
if [ -w "$bin_dir" ]; then
  settings_dir=$bin_dir
else
  settings_dir=${XDG_CONFIG_HOME:-$HOME/.config}/thermograph
fi
ini=$settings_dir/thermograph.INI
# The link lies beside the settings file, where this script may always create it.
link=$settings_dir/metersim.tty

# Section and key names are compared without regard to case; the file's bytes are taken as they are.
ini_awk() { LC_ALL=C awk "$@"; }

# Prints the value of COM1 in section [Ports], if the settings file has one.
configured_com1() {
  [ -f "$ini" ] || return 0
  ini_awk '
    { line = $0; sub(/\r$/, "", line) }
    line ~ /^[ \t]*\[/ {
      name = line; gsub(/^[ \t]*\[[ \t]*|[ \t]*\][ \t]*$/, "", name)
      in_ports = tolower(name) == "ports"
      next
    }
    in_ports && index(line, "=") > 0 {
      key = substr(line, 1, index(line, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", key)
      if (tolower(key) == "com1") {
        value = substr(line, index(line, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
        print value
        exit
      }
    }' "$ini"
}

# Maps COM1 to the link: the entry goes right under [Ports], or a new [Ports] section is appended.
# Every other line stays as it was; the file is replaced in one step.
map_com1_to_link() {
  mkdir -p "$settings_dir"
  local temporary
  temporary=$(mktemp "$ini.XXXXXX")
  if [ -f "$ini" ]; then
    chmod --reference="$ini" "$temporary"
    ini_awk -v entry="COM1=$link" '
      { cr = /\r$/ ? "\r" : ""; line = $0; sub(/\r$/, "", line); print }
      !done && line ~ /^[ \t]*\[/ {
        name = line; gsub(/^[ \t]*\[[ \t]*|[ \t]*\][ \t]*$/, "", name)
        if (tolower(name) == "ports") { print entry cr; done = 1 }
      }
      END {
        if (!done) {
          if (NR > 0) print "" cr
          print "[Ports]" cr
          print entry cr
        }
      }' "$ini" >"$temporary"
  else
    printf '[Ports]\nCOM1=%s\n' "$link" >"$temporary"
  fi
  mv -f "$temporary" "$ini"
}

com1=$(configured_com1)
if [ -n "$com1" ] && [ "$com1" != "$link" ]; then
  exec "$program" "$@"
fi

if [ ! -x "$simulator" ]; then
  echo "$simulator was not found; build it first (scripts/build.sh build)." >&2
  exit 1
fi
# The simulator runs its two-minute profile in real time, and a fresh table gets that profile as its
# row "Demo", so that Run gives a whole run with its analysis, and Show profile lines up with it.
table=$settings_dir/thermograph.dt
if [ ! -e "$table" ]; then
  mkdir -p "$settings_dir"
  cp "$(dirname "$0")/../tools/metersim/QuickProfile.dt" "$table"
fi
coproc METER { exec "$simulator" --quick-profile --link "$link"; }
# shellcheck disable=SC2153 # METER_PID is set by coproc
meter_pid=$METER_PID
# shellcheck disable=SC2317 # called by the trap
stop_meter() {
  kill -TERM "$meter_pid" 2>/dev/null || true
  wait "$meter_pid" 2>/dev/null || true
}
trap stop_meter EXIT

ready=
if ! read -r -t 10 -u "${METER[0]}" ready || [[ $ready != "ready "* ]]; then
  echo "The simulated meter did not start (no \"ready\" from $simulator)." >&2
  exit 1
fi
[ "$com1" = "$link" ] || map_com1_to_link
echo "Simulated meter on $link (COM1 in $ini)."

status=0
"$program" "$@" || status=$?
exit "$status"
