#!/bin/bash
# A short tour of the program on a virtual screen, for a machine without one: the first page, a page
# turn, a question's slide and the board, each kept as a screenshot (1-first-page.png,
# 2-page-turn.png, 3-question-slide.png, 4-board.png), then the exit button. scripts/demo.sh runs it
# when there is no screen and keeps the pictures in build/demo-shots/; as a test it checks that each
# step shows what it should.
#     tour.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

newBook
ini="$work/book/data/data.ini"

start 1-first
pass "the first page, fitted, with the tool bar along the bottom"

press next
settle 2-page-turn 0.6
changed 1-first-page 2-page-turn "$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM"
[ "$CHANGED" -gt 0 ] || fail "page turn: the page did not change"
pass "a page turn shows the second page"

# The first question of the second page; its zoom button stands left of its region.
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
read -r fl ft _ _ <<<"$("$screencheck" regions "$ini" Page1 questionItem | head -1)"
[ -n "${ft:-}" ] || fail "sample book: no question on the second page"
qx="$(awk -v l="$PAGE_LEFT" -v w="$pageWidth" -v f="$fl" 'BEGIN { printf "%d", l + w * f }')"
qy="$(awk -v t="$PAGE_TOP" -v h="$pageHeight" -v f="$ft" 'BEGIN { printf "%d", t + h * f }')"
colour 2-page-turn 1e88e5 30 $((qx - 90)) $((qy - 15)) "$qx" $((qy + 45))
[ "$FOUND" -ge 15 ] || fail "question: no zoom button left of the first question's region"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
settle 3-question-slide 1
changed 2-page-turn 3-question-slide
[ "$CHANGED" -ge $((1920 * BAR_TOP / 10)) ] || fail "the zoom button opens the slide: only $CHANGED pixels changed"
pass "the question's zoom button opens its slide"

press board
settle 4-board 0.6
colour 4-board ffffff 8 0 0 1919 $((BAR_TOP - 1))
[ "$FOUND" -ge $((1920 * BAR_TOP * 95 / 100)) ] || fail "board: the view is not a white sheet"
pass "the board shows its white sheet"

press book
exitUnchanged
pass "the exit button ends the program"
echo "tour passed"
