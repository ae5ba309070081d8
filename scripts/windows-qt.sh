#!/usr/bin/env bash
# Cross-builds Qt 5 (core, gui, widgets, printsupport, sql with SQLite, svg) and Qwt for 64-bit Windows from the
# Debian source packages of the versions the Linux build uses, as DLLs, into a cache outside the
# checkout. A second run with the same versions and options only prints where the cache is.
# Usage: scripts/windows-qt.sh        (cache root: THERMOGRAPH_WIN_CACHE, default ~/.cache/thermograph;
#                                      parallel jobs: THERMOGRAPH_WIN_JOBS, default 2)
# The last line printed is the install prefix P. CMake finds Qt there with -DCMAKE_PREFIX_PATH=P,
# provided P is also among the toolchain's CMAKE_FIND_ROOT_PATH: cmake/mingw-w64-x86_64.cmake
# searches packages, headers and libraries only under its root path. Qwt's headers are in
# P/include/qwt, its import library is P/lib/libqwt-qt5.a (link with QWT_DLL defined). P/bin holds
# the DLLs to ship beside the program, the compiler's runtime among them, and moc, rcc, uic and
# qmake, which run here on Linux; the plugins are in P/plugins.
set -euo pipefail

target=x86_64-w64-mingw32
cache_root=${THERMOGRAPH_WIN_CACHE:-$HOME/.cache/thermograph}
jobs=${THERMOGRAPH_WIN_JOBS:-2}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The version of a binary package: the installed one, else the one apt would install.
package_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null && return
  apt-cache policy "$1" | awk '$1 == "Candidate:" && $2 != "(none)" { print $2; found = 1 } END { exit !found }'
}

# The source package and version a binary package of the Linux build comes from, as NAME=VERSION.
source_of() {
  local binary=$1 version
  version=$(package_version "$binary") || { echo "apt knows no package $binary" >&2; return 1; }
  apt-cache show "$binary=$version" | awk -v binary="$binary" -v version="$version" '
    $1 == "Source:" { name = $2; if ($3 != "") { version = $3; gsub(/[()]/, "", version) } }
    /^$/ { exit }
    END { print (name != "" ? name : binary) "=" version }'
}

qt_source=$(source_of qtbase5-dev)
svg_source=$(source_of libqt5svg5-dev)
sqlite_source=$(source_of libsqlite3-dev)
qwt_source=$(source_of libqwt-qt5-dev)
compiler_version=$(package_version g++-mingw-w64-x86-64-posix)
qt_version=${qt_source#*=}
qt_version=${qt_version%%[+-]*}

# Only what the program uses. Notes on the less obvious ones:
# - tabletevent: Debian's +dfsg tarball lacks src/3rdparty/wintab, which the Windows tablet code needs.
# - opengl, vulkan, direct2d: widgets and the Windows platform plugin draw without them.
# - png comes with Qt (built into QtGui); other image formats, the network, xml, dbus and
#   testlib modules are left out (concurrent stays: Qwt needs it); ICU is not needed on Windows.
# - sql: only the SQLite driver, built into its plugin from SQLite's own source package (Debian's
#   Qt tarball leaves SQLite out); no other database has a client library for mingw here.
# - freetype: Windows draws text with its own font engines.
# - pkg-config would find Linux packages, so configure looks for nothing outside the tarball.
qt_options=(
  -opensource -confirm-license -release -shared -silent
  -xplatform win32-g++
  -nomake examples -nomake tests -nomake tools
  -no-pkg-config -no-icu -no-dbus -no-openssl -opengl no -no-feature-vulkan -no-direct2d
  -no-feature-tabletevent
  -no-feature-network -no-feature-xml -no-feature-testlib
  -sql-sqlite -qt-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql -no-sql-db2 -no-sql-ibase
  -no-sql-oci -no-sql-sqlite2 -no-sql-tds
  -qt-zlib -qt-libpng -no-libjpeg -no-gif -no-ico -no-freetype -qt-harfbuzz -qt-pcre
)
# Qwt as a DLL with its plot and widget classes and SVG support; no designer plugin (no Qt
# Designer here) and no OpenGL canvas (Qt is built without OpenGL).
qwt_config=("QWT_CONFIG -= QwtDesigner" "QWT_CONFIG -= QwtOpenGL")

key=$(printf '%s\n' "$qt_source" "$svg_source" "$qwt_source" "$sqlite_source" "$compiler_version" \
  "${qt_options[@]}" "${qwt_config[@]}" | sha256sum | cut -c1-12)
prefix=$cache_root/qt5-win64-$qt_version-$key
stamp=$prefix/thermograph-stamp.txt
scratch=$cache_root/build-qt5-win64-$qt_version-$key
stamp_text=$(printf '%s\n' "qtbase: $qt_source" "qtsvg: $svg_source" "qwt: $qwt_source" "sqlite: $sqlite_source" \
  "g++-mingw-w64-x86-64-posix: $compiler_version" "Qt configure: ${qt_options[*]}" \
  "Qwt: ${qwt_config[*]}")

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ]; then
  echo "Qt and Qwt for Windows are built already:"
  echo "$prefix"
  exit 0
fi

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 g++ make perl python3 dpkg-dev tcl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# apt-get source needs deb-src entries; they are made from the machine's own bookworm entries.
add_source_entries() {
  local one_line=() deb822=() file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && one_line+=("$file")
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && deb822+=("$file")
  done
  local entries=""
  if [ ${#one_line[@]} -gt 0 ]; then
    entries+=$(awk '$1 == "deb" { s = ""; for (i = 2; i <= NF; i++) if ($i ~ /^bookworm/) s = $i }
      $1 == "deb" && s != "" { $1 = "deb-src"; print }' "${one_line[@]}")
  fi
  local stanzas=""
  if [ ${#deb822[@]} -gt 0 ]; then
    stanzas=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ && /(^|\n)Suites:[^\n]*bookworm/ &&
      !/(^|\n)Enabled:[ \t]*no/ {
        out = ""; n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^#/) continue
          if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
          out = out lines[i] "\n"
        }
        print out
      }' "${deb822[@]}")
  fi
  if [ -z "$entries" ] && [ -z "$stanzas" ]; then
    echo "No Debian 12 (bookworm) entry in the apt sources to derive a deb-src entry from." >&2
    exit 1
  fi
  echo "Adding deb-src entries for bookworm to /etc/apt/sources.list.d/thermograph-deb-src.*"
  [ -z "$entries" ] || echo "$entries" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/thermograph-deb-src.list >/dev/null
  [ -z "$stanzas" ] || echo "$stanzas" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/thermograph-deb-src.sources >/dev/null
}

export DEBIAN_FRONTEND=noninteractive
need_update=
if ! apt-get indextargets --format '$(IDENTIFIER)' | grep -qx Sources; then
  add_source_entries
  need_update=1
fi
if [ -n "$need_update" ] || [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Prints the seconds a stage took, so that the log tells where the time goes.
started=$SECONDS
stage_start=$SECONDS
stage_done() {
  echo "== $1: $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

mkdir -p "$scratch" "$prefix"
rm -f "$stamp"
cd "$scratch"

# Unpacks a source package (Debian's patches applied) once; prints its folder.
fetch_source() {
  local name=${1%%=*} version=${1#*=}
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir=$scratch/$name-$upstream
  if [ ! -f "$dir.unpacked" ]; then
    rm -rf "$dir"
    # A failed fetch must stop the build here, not mark the folder as unpacked.
    (cd "$scratch" && apt-get source -qq "$1" >&2) || return 1
    touch "$dir.unpacked"
  fi
  echo "$dir"
}
qt_dir=$(fetch_source "$qt_source")
svg_dir=$(fetch_source "$svg_source")
qwt_dir=$(fetch_source "$qwt_source")
sqlite_dir=$(fetch_source "$sqlite_source")
stage_done "fetching the sources"

# Qt's SQLite driver compiles the single-file form of SQLite into its plugin; SQLite's own build
# makes that file from its source tree (with tclsh).
qt_sqlite=$qt_dir/src/3rdparty/sqlite
if [ ! -f "$qt_sqlite/sqlite3.c" ]; then
  sqlite_build=$scratch/sqlite-build
  rm -rf "$sqlite_build"
  mkdir -p "$sqlite_build"
  (cd "$sqlite_build" && "$sqlite_dir/configure" >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$qt_sqlite"
  cp "$sqlite_build/sqlite3.c" "$sqlite_build/sqlite3.h" "$sqlite_dir/src/sqlite3ext.h" "$qt_sqlite/"
  stage_done "SQLite in one file"
fi

# qmake calls the compilers as ${CROSS_COMPILE}g++ and so on; this folder in the prefix maps those
# names to the posix-thread compilers (the win32-thread ones lack std::future, which QtCore needs)
# and keeps doing so for qmake runs after the build.
cross_bin=$prefix/cross-bin
mkdir -p "$cross_bin"
for tool in gcc g++ cpp; do
  ln -sfn "$(command -v "$target-$tool-posix")" "$cross_bin/$target-$tool"
done
for tool in ar as ld nm objcopy objdump ranlib strip windres dlltool; do
  ln -sfn "$(command -v "$target-$tool")" "$cross_bin/$target-$tool"
done

qt_build=$scratch/qtbase-build
mkdir -p "$qt_build"
if [ ! -f "$qt_build/configured" ]; then
  (cd "$qt_build" && nice -n 19 "$qt_dir/configure" -prefix "$prefix" \
    -device-option "CROSS_COMPILE=$cross_bin/$target-" "${qt_options[@]}")
  touch "$qt_build/configured"
fi
stage_done "qtbase configure"
nice -n 19 make -C "$qt_build" -j"$jobs"
make -C "$qt_build" install
stage_done "qtbase build and install"

svg_build=$scratch/qtsvg-build
mkdir -p "$svg_build"
(cd "$svg_build" && "$prefix/bin/qmake" "$svg_dir/qtsvg.pro")
nice -n 19 make -C "$svg_build" -j"$jobs"
make -C "$svg_build" install
stage_done "qtsvg build and install"

# Qwt's own settings files decide the install folders, the build type and the parts; the unpacked
# source gets them rewritten. Debian's packaging adds its Linux hardening flags there (ld's -z is
# unknown to the Windows linker), which go. Only the library is built (no MathML, no docs).
qwt_config_file=$qwt_dir/qwtconfig.pri
sed -i -e '/dpkg-buildflags\|_FORTIFY_SOURCE/d' -e "s|^\( *QWT_INSTALL_PREFIX *=\).*|\1 $prefix|" \
  -e 's|^\( *QWT_INSTALL_HEADERS *=\).*|\1 $${QWT_INSTALL_PREFIX}/include/qwt|' "$qwt_config_file"
for line in "${qwt_config[@]}"; do
  grep -qxF "$line" "$qwt_config_file" || echo "$line" >>"$qwt_config_file"
done
# Qwt builds debug and release libraries on Windows; Qt is there in release only.
sed -i -e 's|^\( *CONFIG *+= *\)debug_and_release *$|\1release|' -e '/^ *CONFIG *+= *build_all *$/d' \
  "$qwt_dir/qwtbuild.pri"
qwt_build=$scratch/qwt-build
rm -rf "$qwt_build"
mkdir -p "$qwt_build"
(cd "$qwt_build" && "$prefix/bin/qmake" "$qwt_dir/src/src.pro")
nice -n 19 make -C "$qwt_build" -j"$jobs"
make -C "$qwt_build" install
# Qwt installs its DLL beside the import library; the program's DLLs are all looked for in bin.
mv "$prefix"/lib/qwt*.dll "$prefix/bin/"
stage_done "qwt build and install"

# The compiler's runtime, which the DLLs above link to, ships beside them. Debian's copies carry
# their debug information (libstdc++ is 23 MB with it, 4 MB without).
runtime_dir=$(dirname "$("$cross_bin/$target-g++" -print-libgcc-file-name)")
for dll in "$runtime_dir/libstdc++-6.dll" "$runtime_dir/libgcc_s_seh-1.dll" "/usr/$target/lib/libwinpthread-1.dll"; do
  "$cross_bin/$target-strip" --strip-debug -o "$prefix/bin/$(basename "$dll")" "$dll"
done

echo "$stamp_text" >"$stamp"
cd "$cache_root"
rm -rf "$scratch"
echo "== total: $((SECONDS - started)) s; cache size: $(du -sh "$prefix" | cut -f1)"
echo "Qt and Qwt for Windows are installed in:"
echo "$prefix"
