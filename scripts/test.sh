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

# CI shows only the tail of the output, so whatever failed is told again at the very end.
failures=()
echo "=== fuzzing"
FUZZ_REPORT="$XDG_RUNTIME_DIR/fuzz-report" bash scripts/fuzz.sh || failures+=(fuzz)
for preset in default asan; do
    echo "=== $preset build ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    rm -f "build/$preset/Testing/Temporary/LastTestsFailed.log"
    ctest --preset "$preset" || failures+=("$preset")
done
[ ${#failures[@]} -eq 0 ] && exit 0

echo "=== FAILED: ${failures[*]}"
for failed in "${failures[@]}"; do
    if [ "$failed" = fuzz ]; then
        cat "$XDG_RUNTIME_DIR/fuzz-report" 2>/dev/null || true
        continue
    fi
    dir="build/$failed/Testing/Temporary"
    echo "--- $failed: failed tests"
    [ -f "$dir/LastTestsFailed.log" ] || continue
    cat "$dir/LastTestsFailed.log"
    # The last lines of each failed test's output, from CTest's own log.
    while IFS=: read -r _ name; do
        echo "--- $failed: $name (last lines)"
        awk -v n="$name" '$0 ~ "^[0-9]+/[0-9]+ Test: " n "$" {on=1} on {print} on && /^Test (Passed|Failed)|^Test time/ {on=0}' \
            "$dir/LastTest.log" | tail -n 40
    done < "$dir/LastTestsFailed.log"
done
exit 1
