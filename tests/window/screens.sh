#!/bin/bash
# The lesson's key steps on a screen of any size (SCREEN_SIZE; 1920 x 1080 by default), where the
# whole interface is the 1920 x 1080 design scaled by s = min(width / 1920, height / 1080): the main
# window fills the screen with the tool bar's 29 buttons on it, the exit button included, and the
# first page centred and whole; the first question of the second page opens as a slide in the
# middle of the view with its tool box on screen; a long answer stays inside the screen, at least
# 40 design pixels from either side; the exit button ends the program.
#     screens.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

# A design length in screen pixels: d LENGTH.
d() { awk -v s="$scale" -v l="$1" 'BEGIN { printf "%d", l * s + 0.5 }'; }

# Whether $2 and $3 lie at most $1 apart.
within() {
    [ $(($2 > $3 ? $2 - $3 : $3 - $2)) -le "$1" ]
}

newBook
ini="$work/book/data/data.ini"
scale="$(awk -v w="$screenWidth" -v h="$screenHeight" 'BEGIN { a = w / 1920; b = h / 1080; print (a < b ? a : b) }')"

# The first question of the second page gets an answer far too long for one line, so the display
# must wrap it and shrink its letters (no comma in it: the settings file would read a list).
long="Altmis bin: 6 rakami on binler basamagindadir ve basamak degeri 6 x 10 000 = 60 000 olur. Sayinin okunusu kirk bes milyon iki yuz altmis uc bin yedi yuz on sekizdir."
awk -v long="$long" '/^\[/ { inside = ($0 == "[Page1]") }
    inside && /^questionItem\\1\\answer=/ { $0 = "questionItem\\1\\answer=" long } { print }' \
    "$ini" >"$work/data.ini" && mv "$work/data.ini" "$ini"
grep -qF "$long" "$ini" || fail "sample book: the second page has no first question to answer"

start screens
pass "the window fills the ${screenWidth}x$screenHeight screen (s = $scale): the tool bar's 29 buttons, the exit button at x $EXIT_X"
pass "the first page stands centred and whole (columns $PAGE_LEFT to $PAGE_RIGHT, rows $PAGE_TOP to $PAGE_BOTTOM)"
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
viewBottom=$((BAR_TOP - 1))
right=$((screenWidth - 1))

press next
settle page2 0.8
read -r fl ft _ _ <<<"$("$screencheck" regions "$ini" Page1 questionItem | head -1)"
qx="$(awk -v l="$PAGE_LEFT" -v w="$pageWidth" -v f="$fl" 'BEGIN { printf "%d", l + w * f }')"
qy="$(awk -v t="$PAGE_TOP" -v h="$pageHeight" -v f="$ft" 'BEGIN { printf "%d", t + h * f }')"
colour page2 1e88e5 30 $((qx - $(d 90))) $((qy - $(d 15))) "$qx" $((qy + $(d 45)))
[ "$FOUND" -ge 4 ] || fail "question: no zoom button left of the first question's region"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
settle slide 1.2

# The slide: the box of the exercise (its pale blue) fills the picture to its border; the picture
# stands in the middle of the view above the tool bar.
eval "$("$screencheck" slide "$ini" Page1 0 "$screenWidth" "$screenHeight")"
eval "$("$screencheck" box "$work/slide.png" edf7ff 8 0 0 "$right" "$viewBottom")"
fill=("$BOX_LEFT" "$BOX_TOP" "$BOX_RIGHT" "$BOX_BOTTOM")
[ "$BOX_LEFT" -ge 0 ] || fail "slide: the exercise's pale blue box is not on screen"
[ $((fill[2] - fill[0] + 1)) -ge $((SLIDE_WIDTH * 9 / 10)) ] \
    || fail "slide: the picture is $((fill[2] - fill[0] + 1)) pixels wide, expected $SLIDE_WIDTH"
tolerance=$((4 + $(d 8)))
centreX=$(((fill[0] + fill[2]) / 2))
centreY=$(((fill[1] + fill[3]) / 2))
{ within "$tolerance" "$centreX" $((screenWidth / 2)) && within "$tolerance" "$centreY" $((BAR_TOP / 2)); } \
    || fail "slide centred in the view: its box spans ${fill[*]} (centre $centreX,$centreY), the view's centre is $((screenWidth / 2)),$((BAR_TOP / 2))"
colour slide 43a047 30 0 0 "$right" "$viewBottom"
[ "$FOUND" -ge "$(d "$(d 300)")" ] || fail "slide: the tool box's answer button is not on screen ($FOUND green pixels)"
answerButton=("$FOUND_X" "$FOUND_Y")
greenTop=$FOUND_TOP
colour slide 1e88e5 30 $((screenWidth - $(d 140))) "$FOUND_BOTTOM" "$right" "$viewBottom"
[ "$FOUND" -ge "$(d "$(d 100)")" ] || fail "slide: the tool box's pen below the answer button is not on screen"
pass "slide: ${SLIDE_WIDTH}x$SLIDE_HEIGHT in the middle of the view (box ${fill[*]}), the tool box on screen"

# The answer: red letters within the band 40 design pixels from either side, above the tool box.
xdotool mousemove "${answerButton[@]}" click 1 mousemove 5 5
settle answer 0.8
colour answer ff0000 60 0 0 "$right" $((greenTop - 1))
[ "$FOUND" -ge "$(d "$(d 300)")" ] || fail "answer button: no red answer on screen ($FOUND red pixels)"
letters=("$FOUND_LEFT" "$FOUND_RIGHT")
{ [ "${letters[0]}" -ge $(($(d 40) - 2)) ] && [ "${letters[1]}" -le $((right - $(d 40) + 2)) ]; } \
    || fail "a long answer inside the screen: its letters span columns ${letters[0]} to ${letters[1]} of 0 to $right"
colour answer ff0000 60 0 "$greenTop" "$right" "$viewBottom"
[ "$FOUND" -le "$(d "$(d 400)")" ] || fail "a long answer at most three lines: $FOUND red pixels reach the tool box's rows"
pass "the long answer stays inside the screen (columns ${letters[0]} to ${letters[1]}), above the tool box"

exitUnchanged
pass "the exit button ends the program with exit code 0"
echo "screens test passed at ${screenWidth}x$screenHeight"
