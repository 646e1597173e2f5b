#!/bin/bash
# The real-window lesson export test: in a copy of the sample book on a virtual 1920 x 1080 screen
# the teacher draws a stroke on the first page and presses the tool bar's export button. The folder
# question stands over the window with touch-sized buttons (the virtual machine has no USB stick, so
# it offers none), and its KAPAT closes it, leaving the program running with the stroke on the page.
#     export.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

newBook
start first
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))

press draw
dragAlong "$(wave $((PAGE_LEFT + pageWidth / 5)) $((PAGE_LEFT + pageWidth * 4 / 5)) \
    $((PAGE_TOP + pageHeight / 2)) 30)"
settle drawn
inkmask first-page drawn ink
whites "$work/ink.png"
inkCount=$count
[ "$inkCount" -ge 500 ] || fail "a stroke to export: only $inkCount ink pixels after the drag"

press export
dialog "export button"
standsOver drawn asked "the export's folder question"
read -r _ dx dy dw dh <<<"$dialog"
# Its smallest layout: a finger-sized "Yenile" and "KAPAT" in one row under the title and the note.
[ "$dw" -ge 700 ] && [ "$dh" -ge 150 ] \
    || fail "the export's folder question is touch-sized: only $dw x $dh pixels"
pass "export button: the folder question stands over the window ($dw x $dh)"

# KAPAT sits in the lower right corner, inside the dialog's 24-pixel margin.
xdotool mousemove $((dx + dw - 24 - 50)) $((dy + dh - 24 - 28)) click 1 mousemove 5 5
closed "KAPAT on the export's folder question"
running || { wait "$pid"; code=$?; pid=""; fail "KAPAT keeps the program running: it ended with exit code $code"; }
settle closed
inkmask first-page closed ink-closed
differing="$(compare -metric AE "$work/ink.png" "$work/ink-closed.png" null: 2>&1)"
[ "${differing%% *}" -le $((inkCount / 50)) ] \
    || fail "KAPAT gives the page back with its stroke: $differing of $inkCount ink pixels differ"
[ -z "$(find "$work/book" -name 'Ders-*.pdf' -o -name '.Ders-*.part')" ] \
    || fail "KAPAT writes nothing: an export file appeared in the book folder"
pass "KAPAT closes the folder question: the program runs on with the stroke on the page"
echo "export test passed"
