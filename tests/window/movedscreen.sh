#!/bin/bash
# A lesson drawn on one screen and shown on another: the book's first page is seen clean on a
# 1920 x 1080 screen, a stroke is drawn across it on a 1366 x 768 laptop and saved, and on the
# 1920 x 1080 screen again the stroke stands on the same place of the printed page, as thick for
# the page's size, by the pixels of both screenshots.
#     movedscreen.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

# Sets the bounds of the white pixels of mask $1 as INK_LEFT .. INK_BOTTOM, their number INK.
inkBounds() {
    local width height
    width="$(identify -format %w "$work/$1.png")"
    height="$(identify -format %h "$work/$1.png")"
    colour "$1" ffffff 30 0 0 $((width - 1)) $((height - 1))
    INK=$FOUND INK_LEFT=$FOUND_LEFT INK_TOP=$FOUND_TOP INK_RIGHT=$FOUND_RIGHT INK_BOTTOM=$FOUND_BOTTOM
}

# Whether pixel $1 of a page $2 pixels long and pixel $3 of one $4 long lie at most 1 % of the
# page's length apart, as fractions of it.
samePlace() {
    awk -v a="$1" -v la="$2" -v b="$3" -v lb="$4" \
        'BEGIN { d = a / la - b / lb; exit !(d <= 0.01 && d >= -0.01) }'
}

newBook

# The clean page on the board's screen.
start board
boardPage=("$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM")
exitUnchanged
pass "1920x1080: the first page clean (columns $PAGE_LEFT to $PAGE_RIGHT, rows $PAGE_TOP to $PAGE_BOTTOM)"

# A wave across the page on the laptop's screen, saved on exit.
openScreen 1366x768
start laptop
laptopWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
laptopHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
press draw
dragAlong "$(wave $((PAGE_LEFT + laptopWidth / 5)) $((PAGE_RIGHT - laptopWidth / 5)) \
    $((PAGE_TOP + laptopHeight * 45 / 100)) $((laptopHeight / 16)))"
settle laptop-drawn
inkmask laptop-page laptop-drawn ink-laptop
inkBounds ink-laptop
laptopInk=("$INK" "$INK_LEFT" "$INK_TOP" "$INK_RIGHT" "$INK_BOTTOM")
[ "$INK" -ge $((laptopWidth / 2)) ] || fail "1366x768: the stroke shows on the page: only $INK ink pixels"
xdotool mousemove "$EXIT_X" "$EXIT_Y" click 1 mousemove 5 5
dialog "exit with a stroke: the save question"
xdotool key --clearmodifiers Return
ended 100 || { shoot saving; fail "Return answers Save: the program still runs 10 s later"; }
[ "$code" -eq 0 ] || fail "clean exit after Save: exit code $code"
grep -q '^drawItem\\1\\points=' "$work/book/user/pdf.ini" 2>/dev/null \
    || fail "Save writes the stroke: user/pdf.ini holds no drawItem"
pass "1366x768: a stroke of $INK ink pixels drawn (page ${laptopWidth}x$laptopHeight) and saved"

# The same page on the board's screen again, with the stroke.
openScreen 1920x1080
start board-again
[ "$PAGE_LEFT $PAGE_TOP $PAGE_RIGHT $PAGE_BOTTOM" = "${boardPage[*]}" ] \
    || fail "1920x1080: the page stands where it stood before ($PAGE_LEFT $PAGE_TOP $PAGE_RIGHT $PAGE_BOTTOM, then ${boardPage[*]})"
boardWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
boardHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
inkmask board-page board-again-page ink-board
inkBounds ink-board
[ "$INK" -ge "${laptopInk[0]}" ] || fail "1920x1080: the stroke shows on the page: only $INK ink pixels"
samePlace "${laptopInk[1]}" "$laptopWidth" "$INK_LEFT" "$boardWidth" \
    && samePlace "${laptopInk[3]}" "$laptopWidth" "$INK_RIGHT" "$boardWidth" \
    && samePlace "${laptopInk[2]}" "$laptopHeight" "$INK_TOP" "$boardHeight" \
    && samePlace "${laptopInk[4]}" "$laptopHeight" "$INK_BOTTOM" "$boardHeight" \
    || fail "the stroke on the same place of the page: columns ${laptopInk[1]}..${laptopInk[3]} of $laptopWidth and rows ${laptopInk[2]}..${laptopInk[4]} of $laptopHeight at 1366x768, columns $INK_LEFT..$INK_RIGHT of $boardWidth and rows $INK_TOP..$INK_BOTTOM of $boardHeight at 1920x1080"

# Pixel by pixel: the laptop's ink brought to the board's page size covers the board's ink, a few
# pixels' slack allowed for the rounding of a line drawn at another size.
convert "$work/ink-laptop.png" -filter point -resize "${boardWidth}x$boardHeight!" \
    -morphology Dilate Disk:4 "$work/ink-laptop-near.png" \
    || fail "convert could not scale the laptop's ink"
convert "$work/ink-board.png" \( "$work/ink-laptop-near.png" -negate \) -compose multiply -composite \
    "$work/ink-apart.png" || fail "convert could not compare the inks"
whites "$work/ink-apart.png"
[ "$count" -le $((INK / 20)) ] \
    || fail "the stroke on the same place of the page: $count of its $INK ink pixels at 1920x1080 lie away from where it was drawn"

# As thick: ink grows with the page's size squared (length and width), within a fifth.
thick="$(awk -v a="${laptopInk[0]}" -v b="$INK" -v wa="$laptopWidth" -v wb="$boardWidth" \
    'BEGIN { r = wb / wa; printf "%.2f", b / (a * r * r) }')"
awk -v t="$thick" 'BEGIN { exit !(t >= 0.8 && t <= 1.25) }' \
    || fail "the stroke as thick on the larger screen: its ink is $thick times the laptop's, for the page's size"
pass "1920x1080: the stroke on the same place of the page (columns $INK_LEFT..$INK_RIGHT, rows $INK_TOP..$INK_BOTTOM, $count pixels apart) and as thick ($thick)"

exitUnchanged
echo "moved screen test passed"
