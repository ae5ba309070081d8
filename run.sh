#!/usr/bin/env bash
# Installs what is missing, builds the program and the meter simulator (the tests are left to
# ./test.sh), and runs Thermograph.
# When no COM1 is configured in the settings file, a simulated meter is started on a
# pseudo-terminal and COM1 is mapped to it for this run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if [ -x build/bin/thermograph ]; then
  echo "Building the program…"
else
  echo "Building the program (first time: a few minutes)…"
fi
scripts/build.sh build --target thermograph --target metersim
exec scripts/run-with-meter.sh build/bin "$@"
