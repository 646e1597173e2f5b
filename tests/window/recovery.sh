#!/bin/bash
# The real-window recovery test: in a copy of the sample book on a virtual 1920 x 1080 screen the
# teacher draws on a page, on the board and on a question's slide, and the program is killed with
# SIGKILL a moment later, as a board switched off at the wall would be. The next start asks about
# the unsaved drawings before the table of contents: Yes brings them back as unsaved changes, which
# Save then writes. Killed again with a new stroke, No keeps the recovery file aside under a dated
# name. A recovery file whose saved file has changed since is kept aside without a question, with a
# log line. SIGTERM and SIGHUP write the recovery file before the program ends. A second start in
# the same folder says so and ends, leaving the first one's files alone.
#     recovery.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

user="$work/book/user"

# Drags the left button in a wave from x $1 to $2 around y $3.
drag() {
    dragAlong "$(wave "$1" "$2" "$3" 30)"
}

# Whether INI file $1 has a group $2 (a regular expression) holding a drawItem array.
hasStroke() {
    awk -v g="^\\\\[$2\\\\]\$" '/^\[/ { inside = ($0 ~ g) } inside && /^drawItem\\size=/ { found = 1 } END { exit !found }' "$1" 2>/dev/null
}

# Waits up to $3 tenths of a second for recovery file $1 to hold a stroke in group $2.
awaitRecovery() {
    local _
    for _ in $(seq 1 "$3"); do
        hasStroke "$1" "$2" && return 0
        sleep 0.1
    done
    return 1
}

killHard() {
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

# A stroke low on the page with the Draw tool, in the recovery file within 2 s ($1 names it).
strokeLow() {
    press draw
    drag $((PAGE_LEFT + pageWidth / 4)) $((PAGE_RIGHT - pageWidth / 4)) $((PAGE_TOP + pageHeight * 3 / 4))
    awaitRecovery "$user/pdf.ini.recovery" Page0 20 || fail "$1: no recovery file within 2 s"
}

# Whether screenshot $1 shows the page's first stroke as it was, and nothing else ($2 says what).
sameInkAsFirstStroke() {
    shoot "$1"
    inkmask first-page "$1" "ink-$1"
    differing="$(compare -metric AE "$work/ink-page.png" "$work/ink-$1.png" null: 2>&1)"
    [ "${differing%% *}" -le $((pageInk / 50)) ] \
        || fail "$2: $differing of $pageInk ink pixels differ from the first stroke"
}

# The start question, answered with key $answerKey; the table of contents comes after it.
answerQuestion() {
    local _
    dialog "start after a kill: the question about the unsaved drawings"
    read -r dialogId _ <<<"$dialog"
    shoot question
    xdotool key "$answerKey"
    for _ in $(seq 1 30); do
        windows | grep -q "^$dialogId " || return 0
        sleep 0.1
    done
    fail "start question: it stays open after $answerKey"
}

# The exit button; with unsaved drawings the save question comes and Return answers Save.
exitSaving() {
    local _
    xdotool mousemove "${BUTTONS[${place[exit]}]}" "$BUTTON_Y" click 1 mousemove 5 5
    dialog "$1: the save question"
    read -r dialogId _ <<<"$dialog"
    xdotool key Return
    ended 100 || fail "$1: the program still runs 10 s after Save"
    [ "$code" -eq 0 ] || fail "$1: exit code $code after Save"
}

newBook
ini="$work/book/data/data.ini"

start first
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
pageY=$((PAGE_TOP + pageHeight * 45 / 100))

# A stroke on the first page, one on the board's first sheet, one on the first question's slide.
press draw
drag $((PAGE_LEFT + pageWidth / 5)) $((PAGE_RIGHT - pageWidth / 5)) "$pageY"
awaitRecovery "$user/pdf.ini.recovery" Page0 20 \
    || fail "page: no recovery file with the stroke within 2 s of the pen lifting"
pass "page: the stroke is in user/pdf.ini.recovery within 2 s of the pen lifting"
shoot page-drawn
inkmask first-page page-drawn ink-page
whites "$work/ink-page.png"
pageInk=$count

press board
press draw
drag 500 1400 300
awaitRecovery "$user/scribble.ini.recovery" Page0 20 \
    || fail "board: no recovery file with the stroke within 2 s of the pen lifting"
pass "board: the stroke is in user/scribble.ini.recovery within 2 s of the pen lifting"

press book
press next
sleep 0.6
shoot page2
read -r fl ft _ <<<"$("$screencheck" regions "$ini" Page1 questionItem | head -1)"
[ -n "${ft:-}" ] || fail "sample book: no question on the second page"
qx="$(awk -v l="$PAGE_LEFT" -v w="$pageWidth" -v f="$fl" 'BEGIN { printf "%d", l + w * f }')"
qy="$(awk -v t="$PAGE_TOP" -v h="$pageHeight" -v f="$ft" 'BEGIN { printf "%d", t + h * f }')"
found="$("$screencheck" find "$work/page2.png" 1e88e5 30 $((qx - 90)) $((qy - 15)) "$qx" $((qy + 45)))" \
    || fail "find: screencheck failed on page2.png"
eval "$found"
[ "$FOUND" -ge 15 ] || fail "question: no zoom button left of the first question's region"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
sleep 1
press draw
drag 150 600 150
awaitRecovery "$user/presentation.ini.recovery" '[^]]*' 20 \
    || fail "slide: no recovery file with the stroke within 2 s of the pen lifting"
pass "slide: the stroke is in user/presentation.ini.recovery within 2 s of the pen lifting"

killHard
for file in pdf.ini scribble.ini presentation.ini; do
    [ -e "$user/$file" ] && fail "SIGKILL saves nothing: user/$file exists"
done
pass "SIGKILL after the strokes: nothing saved, three recovery files"

# Yes: the drawings come back as unsaved changes, which Save writes.
answerKey=Return
beforeContents=answerQuestion start yes
pass "start after the kill: the question about the unsaved drawings comes before the table of contents"
sameInkAsFirstStroke restored "Yes brings the page's stroke back in its place"
pass "Yes: the page's stroke is back in its place"
exitSaving "Yes gives unsaved changes"
hasStroke "$user/pdf.ini" Page0 || fail "Save after Yes: user/pdf.ini has no stroke on Page0"
hasStroke "$user/scribble.ini" Page0 || fail "Save after Yes: user/scribble.ini has no stroke on Page0"
hasStroke "$user/presentation.ini" '[^]]*' || fail "Save after Yes: user/presentation.ini has no stroke"
ls "$user"/*.recovery >/dev/null 2>&1 && fail "Save removes the recovery files: $(ls "$user")"
pass "Yes: the page, board and slide strokes are unsaved changes; Save writes all three and removes the recovery files"
cp "$user/pdf.ini" "$work/pdf-saved.ini"

# No: the recovery file is kept aside under a dated name and the page keeps what was saved.
start no-draw
strokeLow "second stroke"
cp "$user/pdf.ini.recovery" "$work/recovery-no.ini"
killHard
answerKey=Escape
beforeContents=answerQuestion start no
kept="$(ls "$user"/pdf.ini.recovery-2* 2>/dev/null | head -1)"
[ -n "$kept" ] || fail "No keeps the recovery file aside: none in user/: $(ls "$user")"
[ -e "$user/pdf.ini.recovery" ] && fail "No: user/pdf.ini.recovery is still in place"
cmp -s "$kept" "$work/recovery-no.ini" || fail "No keeps the recovery file unchanged"
cmp -s "$user/pdf.ini" "$work/pdf-saved.ini" || fail "No leaves user/pdf.ini as saved"
pass "No: the recovery file is kept as $(basename "$kept"), user/pdf.ini as saved"
sameInkAsFirstStroke declined "No: the page shows what was saved, not the declined stroke"
pass "No: the page shows only what was saved"

# A second start in the same folder says so and ends, leaving the first one's files alone.
first="$pid"
(cd "$work/book" && QT_QPA_PLATFORM=xcb exec "$boardbook") >"$work/program-second.log" 2>&1 &
pid=$!
note=""
for _ in $(seq 1 50); do
    note="$(windows | head -1)"
    [ -n "$note" ] && break
    running || break
    sleep 0.1
done
[ -n "$note" ] || fail "second start: no note within 5 s"
shoot second-start
read -r _ _ _ noteWidth noteHeight <<<"$note"
[ "$noteWidth" -lt 1920 ] || fail "second start: a full-screen window instead of a short note"
xdotool key --window "${note%% *}" Return 2>/dev/null
ended 80 || fail "second start: it still runs 8 s after its note"
pass "second start in the same folder: a short note, then it ends (exit code $code)"
pid="$first"
running || fail "second start: the first program ended"
cmp -s "$user/pdf.ini" "$work/pdf-saved.ini" || fail "second start: user/pdf.ini changed"

# A base that changed since: kept aside with a log line, no question.
strokeLow "third stroke"
killHard
echo >>"$user/pdf.ini"
asideBefore="$(ls "$user"/pdf.ini.recovery-2* | wc -l)"
beforeContents="" start stale
asideAfter="$(ls "$user"/pdf.ini.recovery-2* | wc -l)"
[ "$asideAfter" -eq $((asideBefore + 1)) ] || fail "changed base: the recovery file is not kept aside ($(ls "$user"))"
grep -q "was made from another version of the saved file" "$user/boardbook.log" \
    || fail "changed base: no line in user/boardbook.log"
pass "a recovery file whose saved file changed since is kept aside without a question, with a log line"

# SIGTERM writes the recovery file before the program ends.
press draw
drag $((PAGE_LEFT + pageWidth / 3)) $((PAGE_RIGHT - pageWidth / 3)) $((PAGE_TOP + pageHeight / 5))
kill -TERM "$pid"
ended 50 || fail "SIGTERM: the program still runs 5 s later"
[ "$code" -eq 0 ] || fail "SIGTERM: exit code $code, so the signal was not handled"
hasStroke "$user/pdf.ini.recovery" Page0 || fail "SIGTERM: no recovery file with the stroke"
pass "SIGTERM: the recovery file is written and the program ends with exit code 0"

# SIGHUP (a closed session) after Yes: the drawings brought back stay on the disk.
answerKey=Return
beforeContents=answerQuestion start hup
kill -HUP "$pid"
ended 50 || fail "SIGHUP: the program still runs 5 s later"
[ "$code" -eq 0 ] || fail "SIGHUP: exit code $code, so the signal was not handled"
hasStroke "$user/pdf.ini.recovery" Page0 || fail "SIGHUP after Yes: no recovery file with the strokes"
pass "SIGHUP after Yes: the brought-back drawings stay in the recovery file, exit code 0"
secret="$(awk -F= '/^documentPassword=/ { print $2 }' "$ini")"
[ -n "$secret" ] || fail "sample book: no documentPassword setting"
grep -qi "$secret" "$user/boardbook.log" && fail "the log carries the document password"
pass "user/boardbook.log never carries the document password"
echo "recovery test passed"
