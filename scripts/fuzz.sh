#!/usr/bin/env bash
# Builds the profile table file fuzzer with clang and runs it for SECONDS seconds.
# Exits non-zero on any crash, hang or sanitizer report; prints the number of executions.
# Usage: scripts/fuzz.sh SECONDS   (FUZZ_BUILD_DIR chooses the build folder, default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
dir=${FUZZ_BUILD_DIR:-build-fuzz}

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHERMOGRAPH_FUZZ=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "${launcher[@]}"
fi
cmake --build "$dir" --target grid_file_fuzzer

# The fuzzer adds what it finds to the first folder; the table file fixtures seed it.
corpus="$dir/grid_file_corpus"
mkdir -p "$corpus"
cp tests/data/*.dt "$corpus/"

log="$dir/grid_file_fuzzer.log"
status=0
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$dir/bin/grid_file_fuzzer" "$corpus" -dict=fuzz/grid_file.dict -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 -artifact_prefix="$dir/" >"$log" 2>&1 || status=$?
tail -n 30 "$log"
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
echo "grid_file_fuzzer: ${executions:-0} executions in $seconds s"
if [ "$status" -ne 0 ] || grep -q -E "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log"; then
  echo "grid_file_fuzzer: failed (see $log)" >&2
  exit 1
fi
