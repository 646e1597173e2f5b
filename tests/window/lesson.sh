#!/bin/bash
# The real-window lesson: a teacher's lesson in a copy of the sample book on a virtual 1920 x 1080
# screen, driven with real pointer and key events. Each step is checked on a screenshot, by pixels
# in the places where its result must show, and the saved files in user/ are read at the end:
# the table of contents and a tile, page turns, zoom, a red pen stroke and a highlighter mark, undo
# and redo, a rectangle moved with Arrow, a book curtain opened and closed, a question's slide with
# its tool box, answer and a drawing, the board with a drawing and back, the keypad to a page, the
# calculator, a countdown, closing with Save, and a second start that shows the drawings where they
# were left.
#     lesson.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
# The checks are shell code in single quotes that expect runs on each new screenshot, so the
# variables they read and set are unseen by shellcheck.
# shellcheck disable=SC2016,SC2034,SC2153,SC2154
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

steps=0

step() {
    steps=$((steps + 1))
    pass "$*"
}

# Screen places of page fractions: x FRACTION, y FRACTION.
x() { awk -v l="$PAGE_LEFT" -v w="$pageWidth" -v f="$1" 'BEGIN { printf "%d", l + w * f }'; }
y() { awk -v t="$PAGE_TOP" -v h="$pageHeight" -v f="$1" 'BEGIN { printf "%d", t + h * f }'; }

# The header band of the second page (the book's blue) across rows near the page's top: sets band.
headerBand() {
    colour "$1" 1f6fb2 40 0 "$PAGE_TOP" 1919 "$((PAGE_TOP + 120))"
    band=$((FOUND_RIGHT - FOUND_LEFT))
}


# The share of white pixels inside a rectangle, in percent: white SHOT LEFT TOP RIGHT BOTTOM.
white() {
    colour "$1" ffffff 12 "$2" "$3" "$4" "$5"
    percent=$((100 * FOUND / (($4 - $2 + 1) * ($5 - $3 + 1))))
}

newBook
ini="$work/book/data/data.ini"

start first
step "start: the table of contents over the first page, closed with KAPAT; the cover fills the screen height"
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
barBand=(0 $((BAR_TOP - 130)) 1919 $((BAR_TOP - 1)))

# The table of contents again from its button; its third tile opens the second page.
press toc
dialog "table of contents button"
shoot toc
tap 1000 1000 623 148
closed "a tile of the table of contents"
expect page1 'verdict="$("$screencheck" turned "$work/first-page.png" "$work/page1.png" "$PAGE_LEFT" \
    "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM")" && headerBand page1 && [ "$band" -ge $((pageWidth * 7 / 10)) ]' \
    "a tile opens the second page: \$verdict; its header band is \$band pixels wide"
steady page1
step "table of contents: the tile Milyonlu Sayılar opens the second page, the dialog closes"

press next
expect page2 'changed page1 page2 "$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM"
    [ "$CHANGED" -ge $((pageWidth * pageHeight / 5)) ]' "next-page button: only \$CHANGED pixels of the page changed"
steady page2
press previous
expect page1-again 'changed page1 page1-again; [ "$CHANGED" -le 50 ]' \
    "previous-page button brings the second page back: \$CHANGED pixels differ"
step "page turns by button: next shows the third page, previous the second again"

xdotool key Next
expect page2-key 'changed page2 page2-key; [ "$CHANGED" -le 50 ]' \
    "Page Down shows the third page: \$CHANGED pixels differ from it"
xdotool key Prior
expect page1-key 'changed page1 page1-key; [ "$CHANGED" -le 50 ]' \
    "Page Up shows the second page again: \$CHANGED pixels differ from it"
step "page turns by key: Page Down shows the third page, Page Up the second again"

headerBand page1
before=$band
press zoomin
expect zoomed 'headerBand zoomed; [ "$band" -ge $((before * 105 / 100)) ]' \
    "zoom in: the header band is \$band pixels wide, \$before before"
zoomedBand=$band
press zoomout
expect unzoomed 'changed page1 unzoomed; [ "$CHANGED" -le 50 ]' \
    "zoom out returns to the fitted page: \$CHANGED pixels differ"
step "zoom in enlarges the page ($before to $zoomedBand pixels of header), zoom out fits it again"

# The pen in red: the colour bar's red swatch, then the draw tool, and a wave over the notes box.
# Picks the red swatch of the colour bar.
red() {
    press color
    expect "$1" 'colour "$1" ff0000 20 "${barBand[@]}"; [ "$FOUND" -ge 200 ]' \
        "colour bar: no red swatch above the tool bar (\$FOUND red pixels)"
    xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
    sleep 0.3
}
red colorbar
press draw
strokePath="$(wave "$(x 0.12)" "$(x 0.88)" "$(y 0.86)" 25)"
dragAlong "$strokePath"
strokeBox=($(($(x 0.12) - 10)) $(($(y 0.86) - 35)) $(($(x 0.88) + 10)) $(($(y 0.86) + 35)))
expect red 'colour red ff0000 60 "${strokeBox[@]}"; strokeRed=$FOUND; [ "$strokeRed" -ge $((3 * pageWidth * 76 / 100)) ]' \
    "red pen: only \$strokeRed red pixels along the stroke"
colour red ff0000 60 "$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM"
[ "$FOUND" -le $((strokeRed + 20)) ] || fail "red pen: $((FOUND - strokeRed)) red pixels away from the stroke"
step "red pen: the colour bar's red and the draw tool leave a red stroke along the path ($strokeRed pixels)"

press highlight
markPath="$(straight "$(x 0.15)" "$(y 0.93)" "$(x 0.85)" "$(y 0.93)" 60)"
dragAlong "$markPath"
markBox=($(($(x 0.15) - 20)) $(($(y 0.93) - 25)) $(($(x 0.85) + 20)) $(($(y 0.93) + 25)))
expect marked 'colour marked ffff6a 40 "${markBox[@]}"; markYellow=$FOUND; [ "$markYellow" -ge $((8 * pageWidth * 70 / 100)) ]' \
    "highlighter: only \$markYellow yellow pixels along the mark"
step "highlighter: a see-through yellow band along the path ($markYellow pixels)"

press undo
expect undone 'colour undone ffff6a 40 "${markBox[@]}"; [ "$FOUND" -le 20 ]' \
    "undo removes the highlighter mark: \$FOUND yellow pixels stay"
colour undone ff0000 60 "${strokeBox[@]}"
[ "$FOUND" -ge $((strokeRed * 95 / 100)) ] || fail "undo keeps the red stroke: $FOUND of $strokeRed red pixels"
press redo
expect redone 'colour redone ffff6a 40 "${markBox[@]}"; [ "$FOUND" -ge $((markYellow * 95 / 100)) ]' \
    "redo brings the mark back: \$FOUND of \$markYellow yellow pixels"
step "undo takes the highlighter mark away and keeps the stroke; redo brings the mark back"

# A rectangle from the shape bar over the second exercise, then moved with Arrow onto the first.
press shape
expect shapebar 'colour shapebar 1e88e5 30 $((BUTTONS[place[shape]] - 40)) "${barBand[1]}" \
    $((BUTTONS[place[shape]] + 70)) "${barBand[3]}"; [ "$FOUND" -ge 200 ]' \
    "shape bar: no rectangle button above the shape button"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
sleep 0.3
dragAlong "$(straight "$(x 0.60)" "$(y 0.62)" "$(x 0.80)" "$(y 0.70)" 20)"
expect rectangle 'colour rectangle ff0000 60 "$(x 0.55)" "$(y 0.58)" "$(x 0.85)" "$(y 0.74)"
    [ "$FOUND" -ge $((2 * (pageWidth / 5 + pageHeight / 12) * 2)) ]' "rectangle tool: only \$FOUND red pixels"
rectLeft=$FOUND_LEFT
rectTop=$FOUND_TOP
press arrow
offset=$((pageWidth * 41 / 100))
dragAlong "$(straight "$(x 0.70)" "$(y 0.66)" $(($(x 0.70) - offset)) "$(y 0.66)" 20)"
expect moved 'colour moved ff0000 60 "$(x 0.55)" "$(y 0.58)" "$(x 0.85)" "$(y 0.74)"; [ "$FOUND" -le 20 ]' \
    "Arrow moves the rectangle: \$FOUND red pixels stay in its old place"
colour moved ff0000 60 $(($(x 0.55) - offset)) "$(y 0.58)" $(($(x 0.85) - offset)) "$(y 0.74)"
{ near "$FOUND_LEFT" $((rectLeft - offset)) && near "$FOUND_TOP" "$rectTop"; } \
    || fail "Arrow moves the rectangle by the drag: it stands at $FOUND_LEFT,$FOUND_TOP, expected $((rectLeft - offset)),$rectTop"
movedLeft=$FOUND_LEFT
step "a red rectangle drawn with the shape bar and moved $offset pixels to the left with Arrow"

# The book's first curtain on this page: white while closed, the box below shows once opened.
read -r cx cy cw ch <<<"$("$screencheck" regions "$ini" Page1 curtainItem | head -1)"
curtain=("$(x "$cx")" "$(y "$cy")" "$(x "$(awk -v a="$cx" -v b="$cw" 'BEGIN { print a + b }')")"
    "$(y "$(awk -v a="$cy" -v b="$ch" 'BEGIN { print a + b }')")")
inside=($((curtain[0] + 20)) $((curtain[1] + 20)) $((curtain[2] - 10)) $((curtain[3] - 10)))
white moved "${inside[@]}"
[ "$percent" -ge 95 ] || fail "book curtain closed at start: only $percent% of it is white"
colour moved fdd835 20 $((curtain[0] - 40)) $((curtain[1] - 40)) $((curtain[0] + 40)) $((curtain[1] + 40))
[ "$FOUND" -ge 50 ] || fail "book curtain: no handle at its top left corner"
handle=("$FOUND_X" "$FOUND_Y")
xdotool mousemove "${handle[@]}" click 1 mousemove 5 5
expect curtain-open 'white curtain-open "${inside[@]}"; [ "$percent" -le 60 ]' \
    "the handle opens the curtain: still \$percent% white"
xdotool mousemove "${handle[@]}" click 1 mousemove 5 5
expect curtain-closed 'white curtain-closed "${inside[@]}"; [ "$percent" -ge 95 ]' \
    "the handle closes the curtain again: only \$percent% white"
step "book curtain: its handle opens it and closes it again"

# The first question's zoom button (left of its region) opens its slide with the tool box beside it.
read -r qx qy _ _ <<<"$("$screencheck" regions "$ini" Page1 questionItem | head -1)"
question=("$(x "$qx")" "$(y "$qy")")
colour curtain-closed 1e88e5 30 $((question[0] - 90)) $((question[1] - 15)) "${question[0]}" $((question[1] + 45))
[ "$FOUND" -ge 15 ] || fail "question: no zoom button left of the first question's region"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
toolStrip=(1700 0 1919 $((BAR_TOP - 1)))
expect slide 'changed curtain-closed slide; [ "$CHANGED" -ge $((1920 * BAR_TOP / 10)) ] \
    && colour slide 43a047 30 "${toolStrip[@]}" && [ "$FOUND" -ge 300 ]' \
    "zoom button opens the slide with the tool box: \$CHANGED pixels changed, \$FOUND green pixels of the answer button"
answerButton=("$FOUND_X" "$FOUND_Y")
penTop=$FOUND_BOTTOM
answerArea=(1300 0 1919 220)
colour slide ff0000 60 "${answerArea[@]}"
[ "$FOUND" -le 20 ] || fail "slide: an answer shows before the answer button is pressed"
xdotool mousemove "${answerButton[@]}" click 1 mousemove 5 5
expect answer 'colour answer ff0000 60 "${answerArea[@]}"; [ "$FOUND" -ge 300 ]' \
    "answer button shows the answer: only \$FOUND red pixels at the top right"
xdotool mousemove "${answerButton[@]}" click 1 mousemove 5 5
expect answer-hidden 'colour answer-hidden ff0000 60 "${answerArea[@]}"; [ "$FOUND" -le 20 ]' \
    "answer button again hides the answer: \$FOUND red pixels stay"
step "question: its zoom button opens the slide with the tool box; the answer button shows the answer and hides it"

colour slide 1e88e5 30 1780 "$penTop" 1919 $((penTop + 120))
[ "$FOUND" -ge 100 ] || fail "slide: the tool box shows no pen below the answer button"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
sleep 0.3
slideBox=(190 440 1010 500)
colour answer-hidden 000000 90 "${slideBox[@]}"
[ "$FOUND" -le 20 ] || fail "slide: the band for the drawing is not empty ($FOUND dark pixels)"
dragAlong "$(wave 200 1000 470 15)"
expect slide-drawn 'colour slide-drawn 000000 90 "${slideBox[@]}"; slideInk=$FOUND; [ "$slideInk" -ge 2400 ]' \
    "the tool box pen draws on the slide: only \$slideInk dark pixels"
press book
expect book-from-slide 'changed curtain-closed book-from-slide; [ "$CHANGED" -le 50 ]' \
    "the book button leaves the slide for the book page as it was: \$CHANGED pixels differ"
step "slide: the tool box pen draws on the slide ($slideInk pixels); the book button returns to the page"

# The board: a red wave on its sheet, then back to the book, which shows its own drawings.
press board
expect board 'changed curtain-closed board "$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM"
    [ "$CHANGED" -ge $((pageWidth * pageHeight / 5)) ]' "board button shows the board: only \$CHANGED pixels changed"
red board-colorbar
press draw
dragAlong "$(wave 500 1400 300 40)"
expect board-drawn 'colour board-drawn ff0000 60 480 240 1420 360; boardRed=$FOUND; [ "$boardRed" -ge 2000 ]' \
    "board: only \$boardRed red pixels along the stroke"
press book
expect book-again 'colour book-again ff0000 60 480 240 1420 360; [ "$FOUND" -le 20 ]' \
    "back to the book: the board's stroke shows on the page (\$FOUND red pixels)"
colour book-again ff0000 60 "${strokeBox[@]}"
[ "$FOUND" -ge $((strokeRed * 95 / 100)) ] || fail "back to the book: its stroke is gone ($FOUND of $strokeRed)"
step "board: a red stroke on the sheet; the book button shows the page with its own drawings again"

# The keypad's 4 and GİT open the fourth page; previous shows the third, seen earlier.
keypad() { tap 561 459 "$@"; }
press keypad
dialog "keypad button"
shoot keypad
keypad 98 174
keypad 461 330
closed "GİT on the keypad"
expect keypad-page 'changed page2 keypad-page "$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM"
    [ "$CHANGED" -ge $((pageWidth * pageHeight / 5)) ]' "keypad: page 4 is not shown (\$CHANGED pixels changed)"
press previous
expect keypad-previous 'changed page2 keypad-previous; [ "$CHANGED" -le 50 ]' \
    "keypad: 4 and GİT show the fourth page, so previous shows the third: \$CHANGED pixels differ from it"
step "keypad: 4 and GİT open the fourth page"

# The calculator: 7 + 5 = shows what typing 1 2 shows, and not the 0 it starts with.
calculator() { tap 436 487 "$@"; }
press calc
dialog "calculator button"
read -r _ calcX calcY calcWidth calcHeight <<<"$dialog"
display=($((calcX + 10)) $((calcY + 10)) $((calcX + calcWidth - 10)) $((calcY + calcHeight * 48 / 487)))
shoot calculator
calculator 112 155
calculator 322 365
calculator 182 225
calculator 392 365
settle calculator-sum 0.3
calculator 392 85
calculator 112 295
calculator 182 295
expect calculator-typed 'changed calculator calculator-typed "${display[@]}"; [ "$CHANGED" -ge 50 ]' \
    "calculator: typing 1 2 does not change its display"
changed calculator-sum calculator-typed "${display[@]}"
[ "$CHANGED" -le 5 ] || fail "calculator: 7 + 5 = does not show 12 ($CHANGED pixels of the display differ from a typed 12)"
calculator 218 440
closed "KAPAT on the calculator"
step "calculator: 7 + 5 = shows 12; KAPAT closes it"

# The countdown: 1 minute from the keypad counts down at the top right; the button stops it.
press countdown
dialog "countdown button"
keypad 98 96
keypad 461 330
sleep 0.5
timer="$(others | head -1)"
[ -n "$timer" ] || fail "countdown: no window after the keypad's GİT"
read -r _ timerX timerY timerWidth timerHeight <<<"$timer"
{ [ "$timerY" -eq 0 ] && [ $((timerX + timerWidth)) -eq 1910 ]; } \
    || fail "countdown: its window stands at $timerX,$timerY ($timerWidth x $timerHeight), not at the top right"
settle countdown 0.2
settle countdown-later 1.5
changed countdown countdown-later "$timerX" "$timerY" $((timerX + timerWidth - 1)) $((timerY + timerHeight - 1))
[ "$CHANGED" -ge 10 ] || fail "countdown: its display does not count down"
press countdown
dialog "countdown button again"
keypad 280 408
closed "countdown stopped"
step "countdown: 1 minute from the keypad counts down at the top right; its button again stops it"

# Closing asks the save question; Return answers Save.
press exit
dialog "save question on exit"
# The question takes the keyboard itself: Return reaches it unless it failed to.
xdotool key Return
ended 100 || { shoot saving; fail "Save closes the program: it still runs 10 s later"; }
[ "$code" -eq 0 ] || fail "clean exit after Save: exit code $code"
group() { awk -v g="[$2]" '/^\[/ { inside = ($0 == g) } inside' "$work/book/user/$1"; }
page1="$(group pdf.ini Page1)"
grep -qx 'drawItem\\size=2' <<<"$page1" || fail "Save writes the stroke and the mark: $(tr '\n' ' ' <<<"$page1")"
grep -qx 'rectItem\\size=1' <<<"$page1" || fail "Save writes the rectangle: $(tr '\n' ' ' <<<"$page1")"
grep -q 'curtain' <<<"$page1" && fail "Save writes no book curtain state: $(tr '\n' ' ' <<<"$page1")"
[ -f "$work/book/user/scribble.ini" ] || fail "Save writes the board: user/scribble.ini is missing"
grep -q '^drawItem\\1\\points=' <<<"$(group scribble.ini Page1)" \
    || fail "Save writes the board's stroke on the sheet of the second page"
grep -q '^drawItem\\1\\points=' "$work/book/user/presentation.ini" 2>/dev/null \
    || fail "Save writes the slide's stroke into user/presentation.ini"
step "exit asks the save question; Save writes user/pdf.ini (two strokes, one rectangle), scribble.ini and presentation.ini"

start second
press next
expect second-page1 'colour second-page1 ff0000 60 "${strokeBox[@]}"; [ "$FOUND" -ge $((strokeRed * 90 / 100)) ]' \
    "second start: the stroke is back with \$FOUND of \$strokeRed red pixels"
colour second-page1 ffff6a 40 "${markBox[@]}"
[ "$FOUND" -ge $((markYellow * 90 / 100)) ] || fail "second start: the mark is back with $FOUND of $markYellow yellow pixels"
colour second-page1 ff0000 60 $(($(x 0.55) - offset)) "$(y 0.58)" $(($(x 0.85) - offset)) "$(y 0.74)"
near "$FOUND_LEFT" "$movedLeft" \
    || fail "second start: the rectangle stands at x $FOUND_LEFT, it was left at $movedLeft"
white second-page1 "${inside[@]}"
[ "$percent" -ge 95 ] || fail "second start: the book curtain starts closed again ($percent% white)"
colour second-page1 1e88e5 30 $((question[0] - 90)) $((question[1] - 15)) "${question[0]}" $((question[1] + 45))
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
expect second-slide 'colour second-slide 000000 90 "${slideBox[@]}"; [ "$FOUND" -ge $((slideInk * 90 / 100)) ]' \
    "second start: the slide's stroke is back with \$FOUND of \$slideInk pixels"
press board
expect second-board 'colour second-board ff0000 60 480 240 1420 360; [ "$FOUND" -ge $((boardRed * 90 / 100)) ]' \
    "second start: the board's stroke is back with \$FOUND of \$boardRed pixels"
step "second start: the page's stroke, mark and moved rectangle, the slide's and the board's strokes where they were left"

press book
exitUnchanged
step "exit without changes closes at once with exit code 0"

password="$(sed -n 's/^documentPassword=//p' "$ini")"
if [ -n "$password" ] && grep -rqF "$password" "$work"/program-*.log "$work/book/user"; then
    fail "password never shown: the book's password appears in the output or in user/"
fi
# The log holds the program's own lines only: a Qt class's complaint ("QFile::open: …") or a Qt
# category's line ("qt.…") there is noise that the program caused itself.
if noise="$(grep -E '\bQ[A-Z][A-Za-z0-9]*::|\bqt\.[a-z]' "$work/book/user/boardbook.log")"; then
    fail "the log holds only the program's own lines, not Qt's: $noise"
fi
step "the log after the lesson holds only the program's own lines"
echo "lesson test passed: $steps steps"
