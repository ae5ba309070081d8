#!/usr/bin/env bash
# The packaged program as an operator gets it, under Wine: the zip unpacked into a fresh prefix
# and started there on an X display. Nothing in the window can be looked into from outside, so
# the program is started with THERMOGRAPH_TEST_TRACE, which makes it write its message boxes'
# texts and its status line's changes to a file; the window is driven with xdotool.
# Usage: tests/windows/PackageTest.sh ZIP WORK_DIR LINUX_BIN_DIR [SCREENSHOT]
#   LINUX_BIN_DIR holds the Linux thermograph (whose outputs the Windows ones must equal) and
#   metersim. Needs DISPLAY (run it under xvfb-run). Prints a line per check; exit 1 if one failed.
set -euo pipefail
zip=$(readlink -f "$1")
work=$(readlink -m "$2")
linux=$(readlink -f "$3")
screenshot=${4:+$(readlink -m "$4")}
data=$(readlink -f "$(dirname "$0")/../data")

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ! wineboot --init >"$work/wineboot.log" 2>&1; then
  echo "Wine could not set up $WINEPREFIX:" >&2
  cat "$work/wineboot.log" >&2
  exit 1
fi
# Wine maps COM<n> to this machine's serial devices whenever it starts, unless its registry names
# another device (an empty name hides the port). The first checks run with no COM1 at all.
map_com1() {
  wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /t REG_SZ /d "$1" /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
map_com1 ""

# The package, unpacked as an operator would, into a folder of its own on drive C:.
unzip -q "$zip" -d "$work/unpacked"
folder=$WINEPREFIX/drive_c/Thermograph
mv "$work"/unpacked/thermograph-*-win64 "$folder"
exe=$folder/thermograph.exe

pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

failures=0
pass() { echo "ok: $1"; }
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}
# check DESCRIPTION COMMAND...: one line for the outcome of the command.
check() {
  local description=$1
  shift
  if "$@"; then pass "$description"; else fail "$description"; fi
}

# Waits up to SECONDS for COMMAND to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}
has_line() { grep -qsF -- "$2" "$1"; }
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
window_shown() { [ -n "$(window_named "$1")" ]; }
# Presses a key in the window named NAME, which gets the focus first.
press() {
  local id
  wait_for 30 window_shown "$1" || return 1
  id=$(window_named "$1")
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  sleep 0.3
  xdotool key --clearmodifiers "$2"
}

# Answers the message box that is up with Return and waits for it to go.
answer_box() {
  press Thermograph Return && wait_for 10 bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^Thermograph\$')\" ]"
}

caption=温度曲线记录系统
# Starts the program in the background with its trace in TRACE; the pid is in started_pid.
start_program() {
  local trace=$1 program=$2
  shift 2
  THERMOGRAPH_TEST_TRACE=$(winepath -w "$trace") wine "$program" "$@" >"$trace.out" 2>&1 &
  started_pid=$!
  pids+=("$started_pid")
}
# Waits up to 30 s for the program started as PID to end; its exit status is in exit_status.
wait_exit() {
  exit_status=
  wait_for 30 bash -c "! kill -0 $1 2>/dev/null" || return 1
  exit_status=0
  wait "$1" || exit_status=$?
}
# Closes the main window as a user does (Alt+F4) and waits for the program to end.
close_program() {
  press "$caption" alt+F4 || true
  wait_exit "$1"
}

# --- The window, with no COM port ---
trace=$work/no-port.trace
start_program "$trace" "$exe"
first=$started_pid
check "without a COM port the start-up message says so" \
  wait_for 60 has_line "$trace" "box: Com1通讯端口打开失败!"
answer_box || true
check "the window opens with its caption" wait_for 30 window_shown "$caption"
check "without a COM port the status line says so" has_line "$trace" "stbConnection: Not connected: COM1"
if window_shown "$caption"; then
  # The window with its frame fills the screen's work area (here all of the 1280x1024 screen).
  eval "$(xdotool getwindowgeometry --shell "$(window_named "$caption")")"
  check "the window fills the screen (${WIDTH}x${HEIGHT})" [ "$WIDTH" -ge 1260 -a "$HEIGHT" -ge 980 ]
  if [ -n "$screenshot" ]; then
    sleep 2
    import -window "$(window_named "$caption")" "$screenshot"
  fi
fi

# --- A second start on the same files ---
second_trace=$work/second.trace
start_program "$second_trace" "$exe"
second=$started_pid
check "a second start says \"already running\"" \
  wait_for 60 has_line "$second_trace" "box: Thermograph is already running with these settings"
answer_box || true
wait_exit "$second" || true
check "a second start ends with status 1" [ "$exit_status" = 1 ]
# Deleting the lock file once let any number of instances run. Windows refuses to delete it while
# the program runs (a deletion from the Linux side would pass by Wine's emulation of Windows).
wine cmd /c del "$(winepath -w "$folder/thermograph.INI.lock")" >"$work/del.out" 2>&1 || true
check "the running program's lock file cannot be deleted" [ -f "$folder/thermograph.INI.lock" ]
third_trace=$work/third.trace
start_program "$third_trace" "$exe"
third=$started_pid
check "a start after the attempt is still refused" \
  wait_for 60 has_line "$third_trace" "box: Thermograph is already running with these settings"
answer_box || true
wait_exit "$third" || true

check "the window closes" close_program "$first"
check "a clean exit leaves no lock file" [ ! -e "$folder/thermograph.INI.lock" ]
check "the settings file is saved beside the program" [ -f "$folder/thermograph.INI" ]

# --- With the simulator linked as COM1: connected, a recording and its run archive ---
"$linux/metersim" --link "$work/com1.tty" >"$work/metersim.out" 2>&1 &
pids+=($!)
wait_for 20 grep -qs '^ready ' "$work/metersim.out"
map_com1 "$(readlink -f "$work/com1.tty")"
trace=$work/meter.trace
start_program "$trace" "$exe"
meter=$started_pid
check "with the simulator as COM1 the port opens" \
  wait_for 60 has_line "$trace" "stbConnection: Port open: COM1"
wait_for 30 window_shown "$caption" || true
# Run /Stop: a click on the button, where the window places it on this 1280x1024 screen
# (Wine under Xvfb passes no key chord to the window's shortcut).
run_stop() { xdotool mousemove --window "$(window_named "$caption")" 1185 322 click 1; }
run_stop || true
check "Run records" wait_for 30 has_line "$trace" "stbState: Recording 00:05"
check "once the meter has answered the status line says Connected" \
  has_line "$trace" "stbConnection: Connected: COM1"
run_stop || true
check "Stop ends the recording" wait_for 30 bash -c "tail -n 3 '$trace' | grep -q 'stbState: Idle'"
check "the window closes" close_program "$meter"
archive=$(find "$folder/runs" -name '*.Ps' 2>/dev/null | head -n 1 || true)
check "the run archive file is written" [ -n "$archive" ]
check "its marker of a run in progress is gone" bash -c "! ls '$folder/runs'/*.recording 2>/dev/null"
if [ -n "$archive" ]; then
  # The same recording through both programs: the Linux one reads the file the Windows one wrote.
  wine "$exe" --export-csv "$(winepath -w "$archive")" 'C:\run-windows.csv' >/dev/null 2>&1 || true
  "$linux/thermograph" --export-csv "$archive" "$work/run-linux.csv" >/dev/null 2>&1 || true
  check "the recording reads the same in the Linux program" \
    cmp "$work/run-linux.csv" "$WINEPREFIX/drive_c/run-windows.csv"
  check "the recording holds its seconds" \
    [ "$(grep -c . "$work/run-linux.csv" 2>/dev/null || echo 0)" -ge 6 ]
  # The catalogue goes through Qt's SQLite driver, a plugin that the zip must carry.
  check "the run's information is written beside it" [ -f "$archive.info" ]
  check "the run catalogue is written" [ -f "$folder/runs/catalogue.sqlite" ]
  wine "$exe" --runs --json >"$work/runs.out" 2>"$work/runs.err" || true
  check "--runs lists the run" grep -qF "$(basename "$archive")" "$work/runs.out"
fi

# --- The command-line modes, against the Linux program's output for the same file ---
cp "$data/ReflowTwoLines.Ps" "$WINEPREFIX/drive_c/run.Ps"
run_both() { # NAME ARGUMENTS... (C:\run.Ps and C:\out.* stand for the files on both sides)
  local name=$1
  shift
  local linux_args=() windows_args=() arg
  for arg in "$@"; do
    linux_args+=("${arg//C:\\/$work/linux-}")
    windows_args+=("$arg")
  done
  cp "$data/ReflowTwoLines.Ps" "$work/linux-run.Ps"
  linux_status=0
  (cd "$work" && "$linux/thermograph" "${linux_args[@]}" >"$work/$name.linux.out" 2>"$work/$name.linux.err") ||
    linux_status=$?
  windows_status=0
  wine "$exe" "${windows_args[@]}" >"$work/$name.windows.out" 2>"$work/$name.windows.err" || windows_status=$?
}
run_both analyze --analyze 'C:\run.Ps' --json
check "--analyze --json prints what the Linux program prints" \
  cmp "$work/analyze.linux.out" "$work/analyze.windows.out"
check "--analyze --json ends with status 0" [ "$windows_status" = 0 ]
run_both csv --export-csv 'C:\run.Ps' 'C:\out.csv'
check "--export-csv writes what the Linux program writes" cmp "$work/linux-out.csv" "$WINEPREFIX/drive_c/out.csv"
printf 'not a curve\r\n' >"$WINEPREFIX/drive_c/bad.Ps"
status=0
wine "$exe" --analyze 'C:\bad.Ps' >"$work/bad.out" 2>"$work/bad.err" || status=$?
check "a bad file gives status 1" [ "$status" = 1 ]
check "a bad file's message names it" grep -qF 'bad.Ps' "$work/bad.err"

# --- Chinese names: a curve file and the table in a folder with a Chinese name ---
chinese=$WINEPREFIX/drive_c/温度记录
mkdir -p "$chinese"
cp -r "$folder/." "$chinese/"
rm -f "$chinese/thermograph.INI"
mv "$chinese/thermograph.exe" "$chinese/回流焊.exe"
cp "$data/ProfileExample.dt" "$chinese/回流焊.dt"
cp "$data/ReflowTwoLines.Ps" "$chinese/曲线一.Ps"
status=0
wine "$chinese/回流焊.exe" --export-csv 'C:\温度记录\曲线一.Ps' 'C:\温度记录\导出的曲线.csv' >"$work/chinese.out" 2>&1 ||
  status=$?
check "a curve file with a Chinese name opens and exports" cmp "$work/linux-out.csv" "$chinese/导出的曲线.csv"
map_com1 ""
touch "$work/chinese.start"
sleep 1
trace=$work/chinese.trace
start_program "$trace" "$chinese/回流焊.exe"
chinese_pid=$started_pid
wait_for 60 has_line "$trace" "box: Com1通讯端口打开失败!" && answer_box || true
check "the window starts from a Chinese-named folder" wait_for 30 window_shown "$caption"
check "it closes" close_program "$chinese_pid"
check "its settings file is saved there" [ -f "$chinese/回流焊.INI" ]
check "its table file is read and saved there" [ "$chinese/回流焊.dt" -nt "$work/chinese.start" ]
check "the table keeps its cells" grep -qF "0 1=100Meter Data" "$chinese/回流焊.dt"
check "no box says a file failed" bash -c "! grep -q 'box: .*回流焊' '$trace'"

echo "$failures check(s) failed"
[ "$failures" -eq 0 ]
