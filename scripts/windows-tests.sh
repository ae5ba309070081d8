#!/usr/bin/env bash
# Cross-builds the program and the Qt-free core's test suites for 64-bit Windows and runs them
# under Wine: the suites (the serial test against meter simulators that run here on the Linux side
# of Wine), then the packaged program, unpacked into a fresh prefix and tried under Xvfb
# (tests/windows/PackageTest.sh).
# Usage: scripts/windows-tests.sh [BUILD_DIR]   (default build-win64; the Wine prefixes live inside it)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
dir=${1:-build-win64}

# Qt and Qwt for Windows: built into the cache when missing (about half an hour), else found there.
qt_prefix=$(scripts/windows-qt.sh | tail -n 1)
scripts/build.sh "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$qt_prefix"

# The simulator is a Linux program, and the Linux program's outputs are what the Windows ones
# must equal: both come from the Linux build folder (configured here if need be).
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target metersim thermograph

# A private prefix, no display and no messages from Wine itself; the tests are console programs.
# Mono and Gecko are never needed, so Wine is told not to offer them.
export WINEPREFIX=$PWD/$dir/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ] && ! wineboot --init >"$dir/wineboot.log" 2>&1; then
  echo "Wine could not set up $WINEPREFIX:" >&2
  cat "$dir/wineboot.log" >&2
  exit 1
fi

sims=$PWD/$dir/metersim
rm -rf "$sims"
mkdir -p "$sims"
sim_pids=()
stop_all() {
  local pid
  for pid in "${sim_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${sim_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
}
trap stop_all EXIT

# Starts a simulator on its own pseudo-terminal and links COM<number> of the prefix to it.
# COM ports above 9 also check that the port is opened in the device namespace.
serve_com() {
  local number=$1 name=$2; shift 2
  build/bin/metersim --link "$sims/$name.tty" --log "$sims/$name.log" "$@" >"$sims/$name.out" 2>&1 &
  sim_pids+=($!)
  local tries=0
  until grep -qs '^ready ' "$sims/$name.out"; do
    if [ $((tries += 1)) -gt 100 ]; then
      echo "metersim $name did not start:" >&2
      cat "$sims/$name.out" >&2
      exit 1
    fi
    sleep 0.1
  done
  ln -sfn "$(readlink -f "$sims/$name.tty")" "$WINEPREFIX/dosdevices/com$number"
}

# Wine sees the Linux file system as drive Z:.
windows_path() {
  local path=${1//\//\\}
  echo "Z:$path"
}

serve_com 11 plain
serve_com 12 nak --nak
serve_com 13 silent --silent
serve_com 14 late --reply-delay 150
export METERSIM_COM=COM11 METERSIM_NAK_COM=COM12 METERSIM_SILENT_COM=COM13 METERSIM_LATE_COM=COM14
METERSIM_LOG=$(windows_path "$sims/plain.log")
METERSIM_SILENT_LOG=$(windows_path "$sims/silent.log")
export METERSIM_LOG METERSIM_SILENT_LOG

ctest --test-dir "$dir" --output-on-failure --timeout 600
stop_all
sim_pids=()

# The screenshot of the window under Wine is left in the build folder (docs/windows.png is a copy).
zip=$(scripts/windows-package.sh "$dir" | tail -n 1)
xvfb-run -a -s "-screen 0 1280x1024x24" tests/windows/PackageTest.sh "$zip" "$dir/package-test" build/bin \
  "$dir/windows.png"
