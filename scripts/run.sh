#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset default >/dev/null
cmake --build --preset default --target vozaroz
exe="$PWD/build/default/bin/vozaroz"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "没有图形显示 / No display: this is a desktop program and needs one."
    echo "Start it on a desktop, or in a virtual display:  xvfb-run -a $exe"
    exit 1
fi
exec "$exe"
