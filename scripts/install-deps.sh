#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need;
# with --windows, also those of the Windows cross build and its test run under Wine.
# Idempotent: asks apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang
  qtbase5-dev libqt5svg5-dev libqt5serialport5-dev libqwt-qt5-dev libqt5sql5-sqlite qttools5-dev qttools5-dev-tools
  libqt5sql5-psql postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  xvfb xauth imagemagick ghostscript poppler-utils
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev
)

# The Windows cross build and Wine are asked for only by scripts/windows-tests.sh.
if [ "${1:-}" = --windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64 wine64 wine zip unzip xdotool)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
