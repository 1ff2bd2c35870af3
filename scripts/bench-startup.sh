#!/usr/bin/env bash
# Start-up speed and peak memory of the program's window, against a bare Qt window measured in
# the same run, under a virtual display: the time from process start until the window is on the
# screen (each program quits itself then), median of RUNS runs (default 15), and the median peak
# resident memory. Limit for both ratios: 1.5. A third line shows the same window without the
# query of the system's printers (an empty printer list), the share that query takes.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--inside" ]; then
    bash scripts/install-deps.sh test
    cmake --preset default >/dev/null
    cmake --build --preset default --target startbench_window startbench_bare >/dev/null
    exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash "$0" --inside
fi

runs=${RUNS:-15}
bin=build/default/bin
scratch=$(mktemp -d /tmp/vozaroz-bench.XXXXXX)
export XDG_RUNTIME_DIR="$scratch/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$scratch"' EXIT

# One run: prints "<milliseconds> <peak KB>".
run() {
    local start end out
    start=$(date +%s%N)
    out=$("$bin/$1" "$scratch/folder" "${@:2}" 2>/dev/null)
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) $(sed -n 's/^peak-rss-kb //p' <<<"$out")"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

mkdir -p "$scratch/folder"
run startbench_bare >/dev/null # warm the file cache
run startbench_window >/dev/null
for ((i = 0; i < runs; i++)); do
    run startbench_bare >>"$scratch/bare"
    run startbench_window >>"$scratch/window"
    run startbench_window --no-printers >>"$scratch/noprinters"
done

bare_ms=$(cut -d' ' -f1 "$scratch/bare" | median)
window_ms=$(cut -d' ' -f1 "$scratch/window" | median)
bare_kb=$(cut -d' ' -f2 "$scratch/bare" | median)
window_kb=$(cut -d' ' -f2 "$scratch/window" | median)
time_ratio=$(awk -v a="$window_ms" -v b="$bare_ms" 'BEGIN {printf "%.2f", a / b}')
memory_ratio=$(awk -v a="$window_kb" -v b="$bare_kb" 'BEGIN {printf "%.2f", a / b}')
np_ms=$(cut -d' ' -f1 "$scratch/noprinters" | median)
np_kb=$(cut -d' ' -f2 "$scratch/noprinters" | median)
np_time=$(awk -v a="$np_ms" -v b="$bare_ms" 'BEGIN {printf "%.2f", a / b}')
np_memory=$(awk -v a="$np_kb" -v b="$bare_kb" 'BEGIN {printf "%.2f", a / b}')

echo "start-up until shown, median of $runs: window ${window_ms} ms, bare Qt window ${bare_ms} ms, ratio ${time_ratio} (limit 1.5)"
echo "peak memory, median of $runs: window ${window_kb} KB, bare Qt window ${bare_kb} KB, ratio ${memory_ratio} (limit 1.5)"
echo "without the printer query: ${np_ms} ms (ratio ${np_time}), ${np_kb} KB (ratio ${np_memory})"
awk -v t="$time_ratio" -v m="$memory_ratio" 'BEGIN {exit !(t <= 1.5 && m <= 1.5)}'
