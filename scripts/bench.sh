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
exit $status
