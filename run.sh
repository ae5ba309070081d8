#!/usr/bin/env bash
# Installs what is missing, builds, and runs Thermograph.
# When no COM1 is configured in the settings file, a simulated meter is started
# on a pseudo-terminal and COM1 is mapped to it for this run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
exec scripts/run-with-meter.sh build/bin "$@"
