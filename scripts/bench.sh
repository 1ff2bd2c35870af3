#!/usr/bin/env bash
# Builds the default preset and runs every benchmark program; each prints its median timings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
export QT_QPA_PLATFORM=offscreen
status=0
for program in build/default/bin/bench_*; do
    [ -x "$program" ] || continue
    "$program" || status=1
done
# Start-up time and memory against a bare Qt window, in a virtual display.
bash scripts/bench-startup.sh || status=1
exit $status
