#!/usr/bin/env bash
# Builds the normal build and prints the median timings of the benchmark programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
export QT_QPA_PLATFORM=offscreen
for b in bench_load bench_save; do
    "build/default/bin/$b"
done
