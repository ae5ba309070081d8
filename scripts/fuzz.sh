#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS seconds (all of them, or the
# TARGETs named). Exits non-zero on any crash, hang or sanitizer report; prints the number of
# executions of each. Seeds: the fixtures in tests/data and fuzz/corpus/<target>.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   (FUZZ_BUILD_DIR chooses the build folder, default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(grid_file_fuzzer curve_file_fuzzer number_text_fuzzer settings_file_fuzzer meter_reply_fuzzer)
dir=${FUZZ_BUILD_DIR:-build-fuzz}

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHERMOGRAPH_FUZZ=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "${launcher[@]}"
fi
cmake --build "$dir" --target "${targets[@]}"

failed=0
for target in "${targets[@]}"; do
  # The fuzzer adds what it finds to the first folder, outside the repository.
  corpus="$dir/${target}_corpus"
  mkdir -p "$corpus"
  case $target in
    grid_file_fuzzer) cp tests/data/*.dt "$corpus/" ;;
    curve_file_fuzzer) cp tests/data/*.Ps "$corpus/" ;;
  esac
  options=()
  [ -f "fuzz/${target%_fuzzer}.dict" ] && options+=(-dict="fuzz/${target%_fuzzer}.dict")
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds+=("fuzz/corpus/$target")

  log="$dir/$target.log"
  status=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/bin/$target" "$corpus" "${seeds[@]}" "${options[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 -artifact_prefix="$dir/$target-" >"$log" 2>&1 ||
    status=$?
  tail -n 30 "$log"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: ${executions:-0} executions in $seconds s"
  if [ "$status" -ne 0 ] || grep -q -E "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log"; then
    echo "$target: failed (see $log)" >&2
    failed=1
  fi
done
exit "$failed"
