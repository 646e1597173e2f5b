#!/bin/bash
# The real-window slide and board test: in a copy of the sample book on a virtual 1920 x 1080
# screen, the first question's zoom button on the second page opens the question as an enlarged
# slide in the middle of the view with the tool box at the bottom right; the answer button shows the answer
# over the slide's picture, not on a black box; the colour bar opens over the picture without a
# black box behind its buttons; the board shows a white sheet that takes a pen stroke.
#     slides.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

# Waits $2 seconds (0.6 unless given), then takes screenshot $1.
settle() {
    sleep "${2:-0.6}"
    shoot "$1"
}

newBook
ini="$work/book/data/data.ini"

start first
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
viewBottom=$((BAR_TOP - 1))

press next
settle page2

# The first question's region as fractions of the page; its zoom button stands left of it.
read -r fl ft fw fh <<<"$("$screencheck" regions "$ini" Page1 questionItem | head -1)"
[ -n "${fh:-}" ] || fail "sample book: no question on the second page"
qx="$(awk -v l="$PAGE_LEFT" -v w="$pageWidth" -v f="$fl" 'BEGIN { printf "%d", l + w * f }')"
qy="$(awk -v t="$PAGE_TOP" -v h="$pageHeight" -v f="$ft" 'BEGIN { printf "%d", t + h * f }')"
colour page2 1e88e5 30 $((qx - 90)) $((qy - 15)) "$qx" $((qy + 45))
[ "$FOUND" -ge 15 ] || fail "question: no zoom button left of the first question's region"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
settle slide 1

# The slide: the region of the A4 page measured at zoom 1.5 and 96 dpi, enlarged by the largest
# tenth that keeps both sides below 92 % of the screen, in the middle of the view.
read -r slideWidth slideHeight <<<"$(awk -v fw="$fw" -v fh="$fh" 'BEGIN {
    w = fw * 595.28 / 72 * 96 * 1.5; h = fh * 841.89 / 72 * 96 * 1.5
    for (k = 50; k > 1; --k) { if (5 * k * h < 46 * 1080 && 5 * k * w < 46 * 1920) break }
    printf "%d %d", w * k / 10, h * k / 10 }')"
slideLeft=$(((1920 - slideWidth) / 2))
slideTop=$(((BAR_TOP - slideHeight) / 2))
changed page2 slide 0 0 1919 "$viewBottom"
[ "$CHANGED" -ge $((1920 * BAR_TOP / 10)) ] || fail "zoom button opens the slide: only $CHANGED pixels changed"
colour slide ffffff 12 $((slideLeft + 10)) $((slideTop + 10)) $((slideLeft + slideWidth - 10)) \
    $((slideTop + slideHeight - 10))
inside=$(((slideWidth - 19) * (slideHeight - 19)))
[ $((100 * FOUND / inside)) -le 97 ] || fail "slide: the picture's place in the middle of the view is blank"
if [ "$slideLeft" -ge 40 ]; then
    colour slide ffffff 12 10 10 $((slideLeft - 20)) $((viewBottom - 20))
    beside=$(((slideLeft - 29) * (viewBottom - 29)))
    [ $((100 * FOUND / beside)) -ge 97 ] || fail "slide: the view left of a ${slideWidth}x$slideHeight picture is not plain"
fi
toolStrip=(1700 0 1919 "$viewBottom")
colour slide 43a047 30 "${toolStrip[@]}"
[ "$FOUND" -ge 300 ] || fail "slide: the tool box shows no answer button at the right ($FOUND green pixels)"
pass "zoom button: the question's slide (${slideWidth}x$slideHeight) in the middle of the view, the tool box at the right"

# The answer over the picture: red letters; the rows above them inside the display stay as they were.
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
settle answer
colour answer ff0000 60 1300 0 1919 220
[ "$FOUND" -ge 100 ] || fail "answer button: no red answer at the top right ($FOUND red pixels)"
redLeft=$FOUND_LEFT
changed slide answer 1810 0 1879 4
[ "$CHANGED" -le 5 ] || fail "answer: $CHANGED pixels of the view above the letters changed (a box behind the answer)"
# Where the answer reaches over the slide's picture, the picture above the letters still shows.
if [ "$redLeft" -lt $((slideWidth - 20)) ]; then
    changed slide answer "$redLeft" 0 $((slideWidth - 10)) 4
    [ "$CHANGED" -le 5 ] || fail "answer: $CHANGED pixels of the picture above the letters changed"
fi
colour answer 000000 40 1300 0 1919 220
[ "$FOUND" -le 50 ] || fail "answer: $FOUND black pixels around the answer"
pass "answer: red letters over the slide's picture, nothing painted behind them"

# The colour bar over the slide: only its swatches are painted, the rows above them stay.
press color
settle colorbar
colour colorbar ff0000 20 0 $((BAR_TOP - 130)) 1919 "$viewBottom"
[ "$FOUND" -ge 200 ] || fail "colour bar: no red swatch above the tool bar ($FOUND red pixels)"
barLeft=$((BUTTONS[place[color]] - 26))
changed answer colorbar "$barLeft" $((BAR_TOP - 70)) $((barLeft + 250)) $((BAR_TOP - 67))
[ "$CHANGED" -le 5 ] || fail "colour bar: $CHANGED pixels above its swatches changed (a box behind the bar)"
press color
pass "colour bar: the swatches over the slide, no box behind them"

# The board: a white sheet in front that takes a stroke of the pen.
press board
settle board
colour board ffffff 12 0 0 1919 "$viewBottom"
[ $((100 * FOUND / (1920 * BAR_TOP))) -ge 99 ] || fail "board: the sheet is not white ($FOUND white pixels)"
moves=(mousemove 500 400 mousedown 1)
for i in $(seq 1 40); do
    moves+=(mousemove $((500 + 15 * i)) $((400 + 5 * i)) sleep 0.01)
done
xdotool "${moves[@]}" mouseup 1 mousemove 5 5
settle stroke
colour stroke 000000 100 480 380 1120 620
[ "$FOUND" -ge 400 ] || fail "board: the pen stroke left only $FOUND dark pixels"
pass "board: a white sheet, the pen draws on it ($FOUND pixels of ink)"
