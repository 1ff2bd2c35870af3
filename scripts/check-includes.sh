#!/usr/bin/env bash
# Fails when a folder includes a folder above it. The folders, lowest first: a folder may include
# its own headers and those of any folder listed before it, never one listed after it. The core
# library (text … journal) has no widget code; the widgets library (printing/qt, window/entry,
# window) sits on it; app is the program.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=(text capital cheque config entry printing journal printing/qt window/entry window app)
# window/entry is the window's own entry behaviour: it and window include each other's headers
# (the handlers need the window's controls, the window attaches the handlers).
peers="window/entry window"

levelOf() {
    local folder=$1 i
    for i in "${!levels[@]}"; do
        [ "${levels[$i]}" = "$folder" ] && { echo "$i"; return; }
    done
    echo -1
}
# The folder a file or a header path belongs to: the longest listed folder that holds it.
folderOf() {
    local path=$1 best="" f
    for f in "${levels[@]}"; do
        case "$path" in "$f"/*) [ ${#f} -gt ${#best} ] && best=$f ;; esac
    done
    echo "$best"
}

status=0
while IFS= read -r file; do
    from=$(folderOf "$file")
    [ -n "$from" ] || continue
    fromLevel=$(levelOf "$from")
    while IFS= read -r header; do
        to=$(folderOf "$header")
        [ -n "$to" ] || continue
        [ "$to" = "$from" ] && continue
        case " $peers " in *" $from "*) case " $peers " in *" $to "*) continue ;; esac ;; esac
        if [ "$(levelOf "$to")" -gt "$fromLevel" ]; then
            echo "$file includes $header: $from may not include $to" >&2
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "${levels[@]}" -name '*.h' -o -name '*.cpp' | sort -u)
[ $status -eq 0 ] && echo "include graph: every folder includes only its own and lower folders"
exit $status
