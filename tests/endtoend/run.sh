#!/usr/bin/env bash
# Runs the end-to-end test in a virtual display with two CUPS PDF queues. The display must not
# reset when its last client leaves: the restarted program would find no display for a moment.
#   run.sh VOZAROZ CONTROLMAP DATA_DIR ARTIFACT_DIR
here="$(cd "$(dirname "$0")" && pwd)"
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed (scripts/install-deps.sh)" >&2; exit 77; }
exec bash "$here/../cups/with-pdf-queues.sh" \
    xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" bash "$here/e2e.sh" "$@"
