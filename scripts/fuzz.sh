#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, default
# 60) on a copy of its corpus. Fails on a crash, a sanitizer report or a broken invariant.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work="$(mktemp -d /tmp/vozaroz-fuzz.XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0
for target in build/fuzz/bin/fuzz_*; do
    name="$(basename "$target")"
    mkdir -p "$work/$name"
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$work/$name/"
    echo "=== $name for ${seconds}s"
    if (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$work/$name" > "$work/$name.log" 2>&1); then
        grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" || true
        echo "$name: no crash"
    else
        tail -n 60 "$work/$name.log"
        echo "$name: FAILED"
        # The report keeps the failing input, since $work is removed on exit.
        if [ -n "${FUZZ_REPORT:-}" ]; then
            { echo "--- $name: FAILED"; grep -E 'ERROR|SUMMARY|Base64|crash-|==[0-9]+==' "$work/$name.log" | tail -n 20
              for crash in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
                  [ -f "$crash" ] && { echo "input $(basename "$crash") (base64):"; base64 -w0 "$crash" | head -c 4000; echo; }
              done; } >> "$FUZZ_REPORT"
        fi
        status=1
    fi
done
exit $status
