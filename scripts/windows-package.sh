#!/usr/bin/env bash
# Cross-builds thermograph.exe and packs it with everything it needs on a Windows machine that has
# nothing else installed: dist/thermograph-<version>-win64.zip, one folder inside.
# Usage: scripts/windows-package.sh [BUILD_DIR]   (default build-win64)
# Qt and Qwt come from scripts/windows-qt.sh's cache (built first when missing). The DLLs are
# those the program and its plugins import, found by walking their import tables.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
dir=${1:-build-win64}
target=x86_64-w64-mingw32

qt_prefix=$(scripts/windows-qt.sh | tail -n 1)
scripts/build.sh "$dir" --target thermograph -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_PREFIX_PATH="$qt_prefix"

version=$(sed -n 's/^project(thermograph VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=thermograph-$version-win64
stage=$dir/package/$name
rm -rf "$dir/package"
mkdir -p "$stage" dist

# The plugins the program loads: the Windows platform, printing, SVG pictures and icons, the
# native widget style, and the run catalogue's SQLite driver.
plugins=(platforms/qwindows.dll printsupport/windowsprintersupport.dll imageformats/qsvg.dll
  iconengines/qsvgicon.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll)

cp "$dir/bin/thermograph.exe" "$stage/"
for plugin in "${plugins[@]}"; do
  mkdir -p "$stage/$(dirname "$plugin")"
  cp "$qt_prefix/plugins/$plugin" "$stage/$plugin"
done

# Every DLL that the executable and the plugins import, directly or through each other, and that
# the Qt prefix holds; the rest (kernel32, user32, ...) are Windows' own.
imports() {
  "$target-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p'
}
pending=("$stage/thermograph.exe")
for plugin in "${plugins[@]}"; do pending+=("$stage/$plugin"); done
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    if [ -f "$qt_prefix/bin/$dll" ] && [ ! -f "$stage/$dll" ]; then
      cp "$qt_prefix/bin/$dll" "$stage/$dll"
      pending+=("$stage/$dll")
    fi
  done < <(imports "$file")
done
"$target-strip" --strip-debug "$stage/thermograph.exe"

# The licences: Qt (LGPL 3, or GPL 2 or 3) and Qwt (LGPL 2.1 with the Qwt exceptions) as Debian
# states them for the sources built here, and those of the compiler's runtime libraries.
licences=$stage/licences
mkdir -p "$licences"
copy_licence() {
  [ -f "$1" ] || { echo "missing licence text $1 (from Debian's package documentation)" >&2; exit 1; }
  cp "$1" "$licences/$2"
}
copy_licence /usr/share/doc/libqt5core5a/copyright Qt-qtbase-copyright.txt
copy_licence /usr/share/doc/libqt5svg5/copyright Qt-qtsvg-copyright.txt
copy_licence /usr/share/doc/libqwt-qt5-6/copyright Qwt-copyright.txt
copy_licence /usr/share/doc/gcc-mingw-w64-base/copyright gcc-runtime-copyright.txt
copy_licence /usr/share/doc/mingw-w64-common/copyright mingw-w64-copyright.txt
for text in LGPL-3 LGPL-2.1 GPL-2 GPL-3; do
  copy_licence "/usr/share/common-licenses/$text" "$text.txt"
done

# Windows' Notepad shows Windows line ends on every version.
sed 's/$/\r/' docs/README-Windows.txt >"$stage/README-Windows.txt"

zip_file=$PWD/dist/$name.zip
rm -f "$zip_file"
(cd "$dir/package" && zip -qr -X "$zip_file" "$name")
echo "$zip_file"
