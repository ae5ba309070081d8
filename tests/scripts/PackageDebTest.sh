#!/usr/bin/env bash
# Makes the .deb with scripts/package-deb.sh and checks it: its dependencies are the Debian
# packages of the libraries the program links, it carries the README on serial port access and
# no udev rule, and once installed into a temporary root the program runs from there.
# Usage: PackageDebTest.sh BUILD_DIR VERSION
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

"$source_dir/scripts/package-deb.sh" "$build" "$work/dist" > "$work/package.log" 2>&1 ||
  fail "package-deb.sh: $(cat "$work/package.log")"
deb=$work/dist/thermograph_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/dist")"

dpkg-deb --info "$deb" > "$work/info.txt"
depends=$(sed -n 's/^ Depends: //p' "$work/info.txt")
[ -n "$depends" ] || fail "the package has no dependencies: $(cat "$work/info.txt")"
depend_names=$(echo "$depends" | tr ',|' '\n\n' | awk '{print $1}')
# Every shared library the program needs comes from a package that the dependencies name.
for library in $(objdump -p "$build/bin/thermograph" | awk '$1 == "NEEDED" {print $2}'); do
  # awk reads to the end: leaving early would cut ldconfig off with SIGPIPE, a failure under pipefail.
  path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ && path == "" {path = $NF} END {print path}')
  [ -n "$path" ] || fail "cannot find $library"
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | awk -F: 'NR == 1 {print $1}') ||
    owner=$(dpkg -S "$path" | awk -F: 'NR == 1 {print $1}')
  echo "$depend_names" | grep -Fqx "$owner" || fail "$library ($owner) is not among the dependencies: $depends"
done

# Plugins that no linker sees: the SVG icon engine draws the window's icons, and the SQLite
# driver opens the run catalogue.
for plugin in iconengines/libqsvgicon.so sqldrivers/libqsqlite.so; do
  owner=$(dpkg -S "$(qmake -query QT_INSTALL_PLUGINS)/$plugin" | cut -d: -f1)
  echo "$depend_names" | grep -Fqx "$owner" || fail "$owner, which holds Qt's $plugin, is not among the dependencies"
done

dpkg-deb --contents "$deb" > "$work/contents.txt"
if grep -q 'udev' "$work/contents.txt"; then fail "the package carries a udev rule"; fi

# Installed as dpkg installs it, into a root of its own: the program runs from there.
root=$work/root
admin=$work/admin
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
dpkg --instdir="$root" --admindir="$admin" --force-depends --force-not-root -i "$deb" \
  > "$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
dpkg --admindir="$admin" -s thermograph | grep -q '^Status: install ok installed' || fail "dpkg does not list it"
[ "$("$root/usr/bin/thermograph" --version)" = "thermograph $version" ] || fail "the installed program does not run"
readme=$root/usr/share/doc/thermograph/README
grep -q 'usermod -aG dialout' "$readme" || fail "the README does not say how to join dialout"
for file in applications/thermograph.desktop man/man1/thermograph.1 icons/hicolor/scalable/apps/thermograph.svg; do
  [ -f "$root/usr/share/$file" ] || fail "not installed by the package: /usr/share/$file"
done
echo "the .deb lists its worked-out dependencies, installs into a root, and its program runs"
