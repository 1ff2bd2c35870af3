#!/usr/bin/env bash
# The real program driven like a user, from outside, by key strokes and clicks (xdotool) in a
# virtual display, printing on real CUPS queues. Run it through tests/endtoend/run.sh.
#
#   e2e.sh VOZAROZ CONTROLMAP DATA_DIR ARTIFACT_DIR
#
# Needs DISPLAY (Xvfb) and the queues of tests/cups/with-pdf-queues.sh.
set -euo pipefail
# xdotool and the character loop of typ() need a UTF-8 locale, whatever the caller has.
export LC_ALL=C.UTF-8

exe="$1" controlmap="$2" data="$3" artifacts="$4"
: "${VOZAROZ_CUPS_OUT_A:?run through tests/cups/with-pdf-queues.sh}" "${DISPLAY:?needs a display}"

work="$(mktemp -d /tmp/vozaroz-e2e.XXXXXX)"
prog="$work/program"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    mkdir -p "$artifacts"
    import -window root "$artifacts/e2e-failure.png" 2>/dev/null || true
    echo "screenshot: $artifacts/e2e-failure.png" >&2
    exit 1
}
step() { echo "--- $*"; }

# A fresh program folder: the program, a settings file brought from Windows (upper-case name) with
# a layout for 招商银行 / 转帐支票, and the layout guide picture.
mkdir -p "$prog"
cp "$exe" "$prog/vozaroz"
cp "$data/e2e-settings.ini" "$prog/ChaqueConfig.INI"
convert -size 64x64 xc:white "$prog/Para.jpg"
settings="$prog/ChaqueConfig.INI"

QT_QPA_PLATFORM=offscreen "$controlmap" >"$work/map.txt" 2>/dev/null
centre() {
    awk -v n="$1" '$1 == n { printf "%d %d\n", $2 + $4 / 2, $3 + $5 / 2; found = 1 } END { exit !found }' \
        "$work/map.txt" || fail "no control $1 in the map"
}

start_program() {
    "$prog/vozaroz" >"$work/program.log" 2>&1 &
    pid=$!
    wid=""
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended at start-up"
        wid="$(xdotool search --onlyvisible --name 'vozaroz Ver:[0-9.]+$' 2>/dev/null | head -n 1)" && [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || fail "the window did not appear"
    xdotool windowmove "$wid" 0 0
    xdotool windowfocus --sync "$wid"
    sleep 0.5
}
stop_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}
click() {
    local x y
    read -r x y <<<"$(centre "$1")"
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    sleep 0.3
}
# Clicks the first entry of a list box.
click_first_entry() {
    local x y
    read -r x y <<<"$(awk -v n="$1" '$1 == n { printf "%d %d\n", $2 + 20, $3 + 8; found = 1 } END { exit !found }' "$work/map.txt")" \
        || fail "no control $1 in the map"
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    sleep 0.3
}
key() { xdotool key --delay 80 "$@"; sleep 0.3; }
# Types a text. A character that the keyboard map lacks (a Han character) is typed by remapping a
# spare key, which can race with the next key: such text goes one character at a time, slowly.
typ() {
    if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
        xdotool type --delay 60 "$1"
    else
        local i
        for ((i = 0; i < ${#1}; i++)); do
            xdotool type --delay 120 "${1:i:1}"
            sleep 0.15
        done
    fi
    sleep 0.2
}

# A modal box of the program titled $1: focus it and answer with the keys that follow (Return,
# the pre-filled answer, when none are given).
answer_dialog() {
    local title="$1" dlg=""
    shift
    for _ in $(seq 1 50); do
        dlg="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)" && [ -n "$dlg" ] && break
        sleep 0.1
    done
    [ -n "$dlg" ] || fail "no dialog titled $title"
    xdotool windowfocus --sync "$dlg"
    sleep 0.3
    if [ "$#" -eq 0 ]; then key Return; else key "$@"; fi
    xdotool windowfocus --sync "$wid"
    sleep 0.3
}

# A yes/no box of the program whose default is 否: answer 是 (the button before it).
answer_yes() { answer_dialog "$1" shift+Tab space; }

# Waits until a queue has written one more PDF than before, and prints its text.
wait_pdf() {
    local dir="$1" before="$2" f=""
    for _ in $(seq 1 300); do
        if [ "$(find "$dir" -name '*.pdf' -size +0 | wc -l)" -gt "$before" ] && [ -z "$(lpstat -o 2>/dev/null)" ]; then
            sleep 0.5
            f="$(ls -t "$dir"/*.pdf | head -n 1)"
            break
        fi
        sleep 0.1
    done
    [ -n "$f" ] || fail "no PDF appeared in $dir"
    mkdir -p "$artifacts"
    cp "$f" "$artifacts/e2e-$(basename "$dir")-$(count_pdf "$dir").pdf"
    cp "$f" "$work/last.pdf"
    pdftotext -layout "$f" -
}
count_pdf() { find "$1" -name '*.pdf' | wc -l; }

expect_texts() {
    local text="$1"; shift
    for t in "$@"; do
        grep -qF -- "$t" <<<"$text" || { echo "$text" >&2; fail "the printed cheque lacks '$t'"; }
    done
}

step "start, choose 招商银行 and 转帐支票"
start_program
click 'Chkopen'
click 'Optionbank(8)'
click 'Optionctype(1)'

step "type a cheque with Enter and the arrow keys"
click 'Text1(0)'
typ 2026; key Return
typ 5; key Return
typ 9; key Down
click 'Chkisinlistman'
click 'Text2(1)'
typ '北京建设工程有限公司'; key Return
answer_dialog '提示:'
typ 1234.5; key Return
typ 1; key Return
typ '工程款'; key Down

step "nudge the print one millimetre to the right, save it, and make this pair the default"
click 'Check1'
click 'Cmdright'
click 'Cmdsave'
answer_dialog '提示：'
click 'Cmddefaultload'
answer_dialog '提示您:'

step "print on the default printer"
a_before="$(count_pdf "$VOZAROZ_CUPS_OUT_A")"
click 'CMDPRINT'
first="$(wait_pdf "$VOZAROZ_CUPS_OUT_A" "$a_before")"
expect_texts "$first" 贰零贰陆 零伍 零玖 北京建设工程有限公司 壹仟贰佰叁拾肆元伍角 差旅费 招商银行北京分行 1234.50

# The digit grid: "￥" and the digits, one per column from the highest, the layout's spacing apart.
# The test queue's PostScript step turns some glyph combinations into a font without text and
# with broken boxes, so each column is checked for ink on the rendered page, and every digit
# whose text can be read back must be the right one.
expect_digit_grid() {
    local pdf="$1" spacing="$2" expected="$3" words yen_x yen_y c want x
    words="$(pdftotext -bbox "$pdf" - | awk '/<word / {
            match($0, /xMin="[0-9.]+"/); x = substr($0, RSTART + 6, RLENGTH - 7) * 25.4 / 72
            match($0, /yMin="[0-9.]+"/); y = substr($0, RSTART + 6, RLENGTH - 7) * 25.4 / 72
            t = $0; sub(/.*">/, "", t); sub(/<\/word>.*/, "", t)
            printf "%.2f %.2f %s\n", x, y, t }')"
    read -r yen_x yen_y <<<"$(awk '$3 == "￥" { print $1, $2; exit }' <<<"$words")"
    [ -n "$yen_x" ] || fail "no ￥ printed"
    c=0
    for want in $expected; do
        x="$(awk -v a="$yen_x" -v c="$c" -v s="$spacing" 'BEGIN { print a + c * s }')"
        # Ink in the column's box (3.5 mm wide, 4.5 mm high) at 100 dpi.
        pdftoppm -r 100 -png -singlefile \
            -x "$(awk -v v="$x" 'BEGIN { printf "%d", (v - 0.5) * 100 / 25.4 }')" \
            -y "$(awk -v v="$yen_y" 'BEGIN { printf "%d", (v - 0.5) * 100 / 25.4 }')" \
            -W 14 -H 18 "$pdf" "$work/column" 2>/dev/null
        [ "$(convert "$work/column.png" -format '%[fx:mean < 0.98]' info:)" = 1 ] \
            || fail "nothing printed in the digit column of $want at $x mm"
        awk -v x="$x" -v y="$yen_y" -v want="$want" '
            $1 - x > -0.6 && $1 - x < 0.6 && $2 - y > -1.5 && $2 - y < 1.5 && NF == 3 && $3 ~ /^[0-9￥]$/ && $3 != want { exit 1 }' \
            <<<"$words" || fail "a wrong digit in the column of $want"
        c=$((c + 1))
    done
}
expect_digit_grid "$work/last.pdf" 5.5 "￥ 1 2 3 4 5 0"

step "choose the second printer and print there"
b_before="$(count_pdf "$VOZAROZ_CUPS_OUT_B")"
click 'Cmdselectp'
click_first_entry 'List1'
typ "$VOZAROZ_CUPS_QUEUE_B"   # the list's own search by typing finds the second queue
click 'Cmdselectp'
answer_dialog '提示:'
answer_yes '提示:'     # the same cheque was printed a moment ago: print it again
second="$(wait_pdf "$VOZAROZ_CUPS_OUT_B" "$b_before")"
expect_texts "$second" 贰零贰陆 零伍 零玖 北京建设工程有限公司 壹仟贰佰叁拾肆元伍角 差旅费 招商银行北京分行 1234.50
expect_digit_grid "$work/last.pdf" 5.5 "￥ 1 2 3 4 5 0"

mkdir -p "$artifacts"
import -window root "$artifacts/e2e-end.png"

step "the settings file holds the payee, the offset and the default, in the stored form"
iconv -f GBK -t UTF-8 "$settings" >"$work/settings.txt" || fail "the settings file is not GBK text"
grep -q '^person=北京建设工程有限公司,' "$work/settings.txt" || fail "no dictionary entry"
awk '/^\[printchange-8-1-all\]/ {s = 1; next} /^\[/ {s = 0} s && /^right=/' "$work/settings.txt" \
    | grep -q $'^right=8271900584\r$' || fail "the offset 1 is not stored encoded"
grep -q $'^Bank=8\r$' "$work/settings.txt" || fail "no default bank 8"
grep -q $'^Chaquetype=1\r$' "$work/settings.txt" || fail "no default type 1"
stop_program

step "restart: the default pair, its layout and the dictionary are back"
start_program
click 'Text2(1)'
key Return            # an empty payee box opens the dictionary
key Return            # and Enter takes the name
typ 88; key Return
a_before="$(count_pdf "$VOZAROZ_CUPS_OUT_A")"
click 'CMDPRINT'      # the current printer is the default one again
third="$(wait_pdf "$VOZAROZ_CUPS_OUT_A" "$a_before")"
expect_texts "$third" 北京建设工程有限公司 捌拾捌元整 招商银行北京分行
stop_program
echo "end-to-end: all checks passed"
