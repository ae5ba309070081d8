#!/usr/bin/env bash
# Builds the program and makes the Debian package dist/thermograph_<version>_amd64.deb with CPack:
# what `cmake --install` puts under /usr, stripped, depending on the packages that dpkg-shlibdeps
# finds for the libraries the program links and on those that hold the Qt plugins it loads.
# Usage: scripts/package-deb.sh [BUILD_DIR [DIST_DIR]]   (defaults: build, dist)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=${1:-build}
dist=${2:-dist}
scripts/build.sh "$dir" --target thermograph --target thermograph_icons
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
(cd "$dir" && cpack -G DEB -B "$dist/.cpack" --config CPackConfig.cmake > "$dist/.cpack.log" 2>&1) ||
  { cat "$dist/.cpack.log" >&2; exit 1; }
version=$(sed -n 's/^project(thermograph VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=thermograph_${version}_$(dpkg --print-architecture).deb
mv "$dist/.cpack/$package" "$dist/$package"
rm -rf "$dist/.cpack" "$dist/.cpack.log"
echo "$dist/$package"
