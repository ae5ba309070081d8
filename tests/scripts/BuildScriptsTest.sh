#!/usr/bin/env bash
# Checks what ./run.sh and ./test.sh ask the build for, on a copy of the checkout with no build
# yet: run.sh says what it does before the long build and builds only what it runs; test.sh
# builds everything. cmake is replaced by a stand-in that records its arguments.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clone=$work/clone
mkdir -p "$clone" "$work/stubs"
cp -r "$source_dir/run.sh" "$source_dir/test.sh" "$source_dir/scripts" "$clone/"
# Nothing is installed from here.
printf '#!/usr/bin/env bash\n' > "$clone/scripts/install-deps.sh"
cat > "$work/stubs/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >> "$work/calls"
STUB
# The steps after the build are not looked at here.
cat > "$work/stubs/ctest" <<'STUB'
#!/usr/bin/env bash
exit 0
STUB
chmod +x "$work/stubs/cmake" "$work/stubs/ctest"
export PATH=$work/stubs:$PATH

fail() { echo "FAILED: $*" >&2; exit 1; }

: > "$work/calls"
(cd "$clone" && DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= ./run.sh > "$work/run.out" 2>&1) || true
build_call=$(grep -- '--build' "$work/calls") || fail "run.sh did not build: $(cat "$work/run.out")"
[ "$(grep -c -- '--build' "$work/calls")" -eq 1 ] || fail "run.sh built more than once: $(cat "$work/calls")"
targets=$(echo "$build_call" | { grep -o -- '--target [^ ]*' || true; } | sort | tr '\n' ' ')
[ "$targets" = "--target metersim --target thermograph " ] || fail "run.sh builds: $build_call"
head -n 1 "$work/run.out" | grep -q '^Building the program (first time: a few minutes)…$' ||
  fail "run.sh does not say what it does first: $(cat "$work/run.out")"

: > "$work/calls"
(cd "$clone" && ./test.sh > "$work/test.out" 2>&1) || fail "test.sh failed: $(cat "$work/test.out")"
build_call=$(grep -- '--build' "$work/calls") || fail "test.sh did not build"
if echo "$build_call" | grep -q -- '--target'; then
  fail "test.sh builds only some targets: $build_call"
fi
echo "run.sh builds only thermograph and metersim; test.sh builds everything"
