#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer build, and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

export QTEST_DISABLE_STACKTRACE=1
XDG_RUNTIME_DIR="$(mktemp -d /tmp/vozaroz-xdg.XXXXXX)"
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

status=0
echo "=== fuzzing"
bash scripts/fuzz.sh || status=1
for preset in default asan; do
    echo "=== $preset build ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" || status=1
done
exit $status
