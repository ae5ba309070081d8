#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there with the tools a desktop
# and a package archive check it with: the menu entry, the icons, the metadata, the manual page
# (which must describe every option that --help names), and the installed program itself.
# Usage: InstallTest.sh BUILD_DIR VERSION
set -euo pipefail
data=$(cd "$(dirname "$0")/../data" && pwd)
build=$1
version=$2
work=$(mktemp -d)
window=
cleanup() {
  [ -z "$window" ] || kill "$window" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix

fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "install: $(cat "$work/install.log")"

program=$prefix/bin/thermograph
desktop=$prefix/share/applications/thermograph.desktop
man_page=$prefix/share/man/man1/thermograph.1
for file in "$program" "$desktop" "$man_page" "$prefix/share/icons/hicolor/scalable/apps/thermograph.svg"; do
  [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
# Every translation the build made is installed.
while IFS= read -r -d '' qm; do
  [ -f "$prefix/share/thermograph/translations/$(basename "$qm")" ] || fail "translation not installed: $(basename "$qm")"
done < <(find "$build" -name '*.qm' -print0)

desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
# The entry starts the installed program with the installed icon.
[ "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" = "$(basename "$program")" ] || fail "Exec= does not start the program"
icon=$(sed -n 's/^Icon=//p' "$desktop")

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}'; }
for size in 48x48 128x128; do
  png=$prefix/share/icons/hicolor/$size/apps/$icon.png
  [ -f "$png" ] || fail "no $size icon named $icon"
  [ "$(png_size "$png")" = "$size" ] || fail "the $size icon is $(png_size "$png")"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"

metainfo=$(find "$prefix/share/metainfo" -name '*.metainfo.xml')
[ "$(echo "$metainfo" | wc -l)" -eq 1 ] && [ -n "$metainfo" ] || fail "not one metainfo file: $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $(basename "$metainfo")"
grep -q "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" || fail "the metainfo's file name is not its id"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the installed menu entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

# man warns on standard error about anything it cannot typeset.
LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$man_page" > "$work/man.txt" 2> "$work/man.err" ||
  fail "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man warns: $(cat "$work/man.err")"
grep -q "thermograph $version" "$work/man.txt" || fail "the manual page is not of version $version"
"$program" --help > "$work/help.txt"
options=$(grep -o -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u)
[ "$(echo "$options" | wc -l)" -ge 10 ] || fail "--help names too few options: $options"
for option in $options; do
  grep -q -- "$option" "$work/man.txt" || fail "the manual page does not describe $option"
done
for section in "EXIT STATUS" FILES "SERIAL PORTS"; do
  grep -q "^$section" "$work/man.txt" || fail "the manual page has no section $section"
done
grep -q "usermod -aG dialout" "$work/man.txt" || fail "the manual page does not say how to join dialout"

[ "$("$program" --version)" = "thermograph $version" ] || fail "the installed program says: $("$program" --version)"
# An installed copy reads the settings in the user's folder, not beside itself, even where it may
# write its own folder (as root may write /usr/bin): the thresholds of --analyze tell which it read.
home=$work/home
mkdir -p "$home/.config/thermograph"
printf '[Analysis]\r\nLiquidus=221\r\n' > "$home/.config/thermograph/thermograph.INI"
printf '[Analysis]\r\nLiquidus=199\r\n' > "$prefix/bin/thermograph.INI"
analysis=$(env -u XDG_CONFIG_HOME HOME="$home" "$program" --analyze "$data/ReflowTwoLines.Ps" --json)
echo "$analysis" | grep -q '"liquidus_c":221,' || fail "the installed program did not read the user's settings: $analysis"
# The menu entry's command starts the window: with a home of its own it makes its folder there, and
# is still running (at its start-up messages, or with the window up) when it is stopped.
window_home=$work/window-home
exec_command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ %[fFuU]//g')
# shellcheck disable=SC2086 # the command's words, as the desktop splits them
PATH="$prefix/bin:$PATH" env -u XDG_CONFIG_HOME HOME="$window_home" QT_QPA_PLATFORM=offscreen \
  $exec_command > "$work/window.log" 2>&1 &
window=$!
for _ in $(seq 100); do
  [ -d "$window_home/.config/thermograph" ] && break
  sleep 0.1
done
sleep 1
kill -0 "$window" 2>/dev/null || fail "the menu entry's command did not keep running: $(cat "$work/window.log")"
kill "$window"
wait "$window" 2>/dev/null || true
window=
[ -d "$window_home/.config/thermograph" ] || fail "the window made no folder in the user's config folder"
[ "$(ls "$prefix/bin")" = "$(printf 'thermograph\nthermograph.INI')" ] ||
  fail "the installed program left files beside itself: $(ls "$prefix/bin")"
echo "installed into a prefix: menu entry, icons, metadata, manual page and the installed program pass their checks"
