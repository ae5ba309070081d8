#!/usr/bin/env bash
# Runs the window tests that use the file dialogs in a stand-in for the user's home and checks that
# the user's configuration comes out as it went in: the tests keep to a home of their own.
# Usage: UserConfigTest.sh TEST_APP
set -euo pipefail
test_app=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config"
printf '[FileDialog]\nlastVisited=file:///home/operator/curves\n' > "$home/.config/QtProject.conf"
listing() { (cd "$home" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N | awk '{$2=""; print}'); }
before=$(listing)
sums_before=$(cd "$home" && find . -type f -exec sha256sum {} + | sort)

env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR HOME="$home" \
  QT_QPA_PLATFORM=offscreen "$test_app" \
  --gtest_filter='Form1HostileFilesTest.*:Filters/Form1SaveFormats.*' > "$home.log" 2>&1 ||
  { cat "$home.log" >&2; rm -f "$home.log"; echo "FAILED: the window tests failed" >&2; exit 1; }
rm -f "$home.log"

after=$(listing)
sums_after=$(cd "$home" && find . -type f -exec sha256sum {} + | sort)
if [ "$before" != "$after" ] || [ "$sums_before" != "$sums_after" ]; then
  echo "FAILED: the tests changed the user's home:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  diff <(echo "$sums_before") <(echo "$sums_after") >&2 || true
  exit 1
fi
echo "the user's configuration is untouched by the window tests"
