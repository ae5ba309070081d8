#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints the ratios of its figures to their baselines
# at the end. Figures are medians of repetitions, so that one scheduler hiccup does not set
# one. Extra arguments go to every benchmark (e.g. --benchmark_filter=Load).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
for b in build/bin/bench_*; do
  echo "== $b"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
