#!/bin/bash
# The real-window drawing test: in a copy of the sample book on a virtual 1920 x 1080 screen the
# teacher picks the Draw tool and drags a stroke across the first page with real pointer events.
# Closing asks whether to save: Cancel keeps the program and the stroke, Save writes user/pdf.ini and
# ends cleanly. A second start shows the stroke in the same place and closes without a question.
#     drawing.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

newBook

start first
pass "first start: the book open on its first page, the table of contents closed"
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))

# The hand and draw buttons by their places on the tool bar, found by the layout check.
HAND_X=${BUTTONS[${place[hand]}]}
DRAW_X=${BUTTONS[${place[draw]}]}
BUTTON_Y=$EXIT_Y

# A wave over the middle of the page in 80 pointer moves, each a few pixels apart.
path="$(awk -v l="$PAGE_LEFT" -v w="$pageWidth" -v t="$PAGE_TOP" -v h="$pageHeight" 'BEGIN {
    for (i = 0; i <= 80; ++i) {
        s = i / 80
        printf "%d %d\n", l + w * (0.2 + 0.6 * s), t + h * 0.45 + h * 0.06 * sin(6.2832 * 1.5 * s)
    }
}')"

# Picks the tool bar button at x $1, then drags the left button along the path.
drag() {
    xdotool mousemove "$1" "$BUTTON_Y" click 1 mousemove 5 5 sleep 0.3
    dragAlong "$path"
    sleep 0.5
}

# First with the Hand tool, which draws nothing, so that the ink below is the draw button's doing.
drag "$HAND_X"
shoot handdrag
inkmask first-page handdrag ink-hand
whites "$work/ink-hand.png"
[ "$count" -le 20 ] || fail "Hand tool draws nothing: $count dark pixels appeared on the page"
differing="$(compare -metric AE -fuzz 5% "$work/first-page.png" "$work/handdrag.png" null: 2>&1)"
[ "${differing%% *}" -le 20 ] || fail "Hand tool leaves the fitted page in place: $differing pixels changed"
pass "Hand tool: a drag leaves the page as it was"

drag "$DRAW_X"
shoot drawn
inkmask first-page drawn ink

# Every point of the path has ink within a few pixels, and ink lies nowhere away from the path.
band="$(awk -v l="$PAGE_LEFT" -v t="$PAGE_TOP" '{ printf "%s%d,%d", (NR > 1 ? " " : ""), $1 - l, $2 - t }' \
    <<<"$path")"
convert -size "${pageWidth}x$pageHeight" xc:black -fill none -stroke white -strokewidth 40 \
    -draw "polyline $band" "$work/band.png"
convert "$work/ink.png" \( "$work/band.png" -negate \) -compose multiply -composite "$work/stray.png"
whites "$work/ink.png"
inkCount=$count
whites "$work/stray.png"
[ "$count" -le 20 ] || fail "stroke follows the pointer: $count dark pixels appeared away from the path"
probes="$(awk -v l="$PAGE_LEFT" -v t="$PAGE_TOP" 'NR % 4 == 1 { printf "%%[fx:p{%d,%d}.r>0.5]", $1 - l, $2 - t }' \
    <<<"$path")"
hits="$(convert "$work/ink.png" -morphology Dilate Square:3 -format "$probes" info:)"
missing="$(tr -cd 0 <<<"$hits" | wc -c)"
[ "$missing" -eq 0 ] \
    || fail "dark ink along the dragged path: no ink near $missing of ${#hits} points of the path ($inkCount ink pixels in all)"
# The pen is 5 pixels wide: at least 3 of them dark across the whole length of the path.
length="$(awk 'NR > 1 { d += sqrt(($1 - x) ^ 2 + ($2 - y) ^ 2) } { x = $1; y = $2 } END { printf "%d", d }' \
    <<<"$path")"
[ "$inkCount" -ge $((3 * length)) ] \
    || fail "dark ink along the dragged path: only $inkCount ink pixels along a path of $length pixels"
pass "Draw tool: dark ink along the whole dragged path ($inkCount pixels), none elsewhere"

# Closing with a change asks whether to save; Escape answers Cancel. The question takes the
# keyboard itself: nothing here gives it the focus.
question() {
    local _ dialog
    xdotool mousemove "$EXIT_X" "$EXIT_Y" click 1 mousemove 5 5
    dialog=""
    for _ in $(seq 1 50); do
        running || { wait "$pid"; code=$?; pid=""; fail "$1: the program ended without asking (exit code $code)"; }
        dialog="$(others | head -1)"
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || { shoot no-question; fail "$1: no save question within 5 s of the exit button"; }
    # Its words are not read off the screen; the answers below tell Save and Cancel apart by what
    # they do (Cancel keeps the program, Save writes user/pdf.ini, Discard would write nothing).
    sleep 0.3
}

question "save question on exit"
pass "exit button with a stroke on the page asks the save question"
xdotool key Escape
for _ in $(seq 1 30); do
    others | grep -q . || break
    sleep 0.1
done
others | grep -q . && { shoot cancel; fail "Cancel on the save question: the question stays after Escape"; }
sleep 0.5
running || { wait "$pid"; code=$?; pid=""; fail "Cancel keeps the program running: it ended with exit code $code"; }
xdotool mousemove 5 5
sleep 0.3
shoot cancelled
inkmask first-page cancelled ink-cancelled
differing="$(compare -metric AE "$work/ink.png" "$work/ink-cancelled.png" null: 2>&1)"
[ "${differing%% *}" -le 20 ] \
    || fail "Cancel keeps the stroke on screen: $differing ink pixels differ from before the question"
pass "Escape answers Cancel: the program runs on with the stroke on screen"
[ -e "$work/book/user/pdf.ini" ] && fail "Cancel saves nothing: user/pdf.ini was written"

question "save question on the second exit"
xdotool key Return
ended 100 || { shoot saving; fail "Return answers Save and closes: the program still runs 10 s later"; }
[ "$code" -eq 0 ] || fail "clean exit after Save: exit code $code"
pass "Return answers Save and the program ends with exit code 0"

ini="$work/book/user/pdf.ini"
[ -f "$ini" ] || fail "Save writes user/pdf.ini: the file is missing"
page0="$(awk '/^\[/ { inside = ($0 == "[Page0]") } inside' "$ini")"
[ -n "$page0" ] || fail "Save writes the first page's group: no [Page0] in user/pdf.ini: $(tr '\n' ' ' <"$ini")"
grep -qx 'drawItem\\size=1' <<<"$page0" \
    || fail "Save writes the stroke: [Page0] holds no drawItem array of one entry: $(tr '\n' ' ' <<<"$page0")"
grep -q '^drawItem\\1\\points=' <<<"$page0" \
    || fail "Save writes the stroke's points: [Page0] has no drawItem\\1\\points"
cp "$ini" "$work/pdf-saved.ini"
pass "user/pdf.ini holds [Page0] with a drawItem array of one stroke"

start second
pass "second start: the book open again, the table of contents closed"
shoot reloaded
inkmask first-page reloaded ink-reloaded
whites "$work/ink-reloaded.png"
reloadCount=$count
differing="$(compare -metric AE "$work/ink.png" "$work/ink-reloaded.png" null: 2>&1)"
[ "${differing%% *}" -le $((inkCount / 50)) ] \
    || fail "stroke back in its place after a restart: $differing of $inkCount ink pixels differ ($reloadCount now)"
pass "the stroke is back in the same place ($reloadCount ink pixels, ${differing%% *} differ)"

exitUnchanged
cmp -s "$ini" "$work/pdf-saved.ini" || fail "exit without changes leaves user/pdf.ini as it was"
pass "exit without changes closes without a question, exit code 0, user/pdf.ini untouched"
echo "drawing test passed"
