#!/usr/bin/env bash
# Builds and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
for b in build/bin/bench_*; do
  echo "== $b"
  "$b" "$@"
done
