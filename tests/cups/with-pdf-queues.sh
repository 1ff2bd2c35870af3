#!/usr/bin/env bash
# Runs a command with three cups-pdf print queues on a CUPS scheduler, then removes them.
#
#   tests/cups/with-pdf-queues.sh COMMAND [ARGS...]
#
# Both queues print on A3 by default (297 mm wide, like the cheque's logical page); the first
# queue is made the system default. The command sees
#   VOZAROZ_CUPS_QUEUE_A, VOZAROZ_CUPS_QUEUE_B   queue names
#   VOZAROZ_CUPS_OUT_A,   VOZAROZ_CUPS_OUT_B     folders where each queue writes its PDF files
#   VOZAROZ_CUPS_QUEUE_CN, VOZAROZ_CUPS_OUT_CN   a third queue with a Chinese name, as an office's
#                                                queues are often named (财务室激光打印机-<pid>)
# A scheduler that is already running is used and left running; otherwise one is started in the
# foreground mode in the background and stopped by its PID at the end. The earlier default
# printer is restored. Needs root (lpadmin, /etc/cups). Exit code 77 means "cannot run here".
set -uo pipefail

skip() { echo "SKIP: $*" >&2; exit 77; }

[ "$#" -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || skip "needs root to add print queues"
for tool in cupsd lpadmin lpstat cupsenable; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "printer-driver-cups-pdf is not installed"
ppd=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

scheduler_running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }

started_pid=""
work="$(mktemp -d /tmp/vozaroz-cups.XXXXXX)"
queue_a="vozaroz-test-a-$$"
queue_b="vozaroz-test-b-$$"
queue_cn="财务室激光打印机-$$"
instance_cn="vozaroz-test-cn-$$"
previous_default=""

cleanup() {
    local status=$?
    for q in "$queue_a" "$queue_b" "$queue_cn"; do
        cancel -a "$q" >/dev/null 2>&1
        lpadmin -x "$q" >/dev/null 2>&1
        rm -f "/etc/cups/cups-pdf-$q.conf"
    done
    rm -f "/etc/cups/cups-pdf-$instance_cn.conf"
    if [ -n "$previous_default" ]; then
        lpadmin -d "$previous_default" >/dev/null 2>&1
    fi
    if [ -n "$started_pid" ]; then
        kill "$started_pid" 2>/dev/null
        for _ in $(seq 1 50); do kill -0 "$started_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$started_pid" 2>/dev/null
        wait "$started_pid" 2>/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! scheduler_running; then
    cupsd -f >"$work/cupsd.log" 2>&1 &
    started_pid=$!
    for _ in $(seq 1 100); do
        scheduler_running && break
        kill -0 "$started_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! scheduler_running; then
        cat "$work/cupsd.log" >&2
        echo "the CUPS scheduler did not start" >&2
        exit 1
    fi
fi
previous_default="$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')"

mkdir -p "$work/a" "$work/b" "$work/cn"
chmod 0777 "$work" "$work/a" "$work/b" "$work/cn"
printf 'Out %s\nGrp lpadmin\n' "$work/a" >"/etc/cups/cups-pdf-$queue_a.conf"
printf 'Out %s\nGrp lpadmin\n' "$work/b" >"/etc/cups/cups-pdf-$queue_b.conf"
# cups-pdf reads the configuration named after its device's instance (cups-pdf:/INSTANCE), which
# stays ASCII for the Chinese-named queue.
printf 'Out %s\nGrp lpadmin\n' "$work/cn" >"/etc/cups/cups-pdf-$instance_cn.conf"
for q in "$queue_a" "$queue_b" "$queue_cn"; do
    instance="$q"
    [ "$q" = "$queue_cn" ] && instance="$instance_cn"
    if ! lpadmin -p "$q" -E -v "cups-pdf:/$instance" -m "$ppd" -o PageSize=A3 -o pdftops-renderer-default=pdftocairo 2>"$work/lpadmin.err"; then
        cat "$work/lpadmin.err" >&2
        exit 1
    fi
done
lpadmin -d "$queue_a" || exit 1

export VOZAROZ_CUPS_QUEUE_A="$queue_a" VOZAROZ_CUPS_QUEUE_B="$queue_b"
export VOZAROZ_CUPS_OUT_A="$work/a" VOZAROZ_CUPS_OUT_B="$work/b"
export VOZAROZ_CUPS_QUEUE_CN="$queue_cn" VOZAROZ_CUPS_OUT_CN="$work/cn"
"$@"
