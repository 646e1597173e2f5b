#!/bin/bash
# The real-window geometry instruments test: in a copy of the sample book on a virtual 1920 x 1080
# screen the teacher opens the instruments' bar from the tool bar and brings out the ruler over the
# second page, picks the pen and drags along the ruler's measuring edge with a wavering hand. While
# the button is held the length shows beside the stroke; after the release the ink lies straight on
# the edge's row and nowhere else, and the ruler's "×" puts it away again.
#     instruments.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

newBook
start first
press next
settle page2

# The instruments' bar opens above its toggle; the ruler is its first, yellow button.
toggleX=${BUTTONS[${place[instruments]}]}
press instruments
settle bar 0.3
colour bar fdd835 40 $((toggleX - 40)) $((BAR_TOP - 100)) $((toggleX + 90)) $((BAR_TOP - 2))
[ "$FOUND" -ge 100 ] || fail "instruments' bar: no ruler button above the toggle ($FOUND yellow pixels)"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
settle ruler

# The ruler lies across the middle of the view, above its centre; its red "×" sits in its lower
# left corner, 34 by 30 pixels in from it, the measuring edge 110 pixels above its bottom.
colour ruler e53935 40 400 150 600 450
[ "$FOUND" -ge 300 ] || fail "ruler: no close button of the ruler over the page ($FOUND red pixels)"
closeX=$FOUND_X
closeY=$FOUND_Y
rulerLeft=$((closeX - 34))
edgeY=$((closeY - 80))
pass "ruler: out over the page, its edge at row $edgeY from column $rulerLeft"

# The pen, then a drag a few pixels above the edge that wavers up to 12 pixels away from it.
press draw
fromX=$((rulerLeft + 100))
toX=$((rulerLeft + 700))
moves=(mousemove "$fromX" $((edgeY - 6)) mousedown 1)
for x in $(seq $((fromX + 10)) 10 "$toX"); do
    moves+=(mousemove "$x" $((edgeY - 4 - (x / 10 % 3) * 4)) sleep 0.01)
done
xdotool "${moves[@]}"
settle drawing 0.4
xdotool mouseup 1 mousemove 5 5
settle drawn

# While drawing: the dark label beside the middle of the stroke, on the side away from the ruler.
middle=$(((fromX + toX) / 2))
inkmask ruler drawing ink-drawing
convert "$work/ink-drawing.png" -crop "200x50+$((middle - 100 - PAGE_LEFT))+$((edgeY - 62 - PAGE_TOP))" \
    +repage "$work/label.png"
whites "$work/label.png"
[ "$count" -ge 1500 ] || fail "length shown while drawing: only $count dark pixels where the label goes"
pass "length shown beside the stroke while the pen is down ($count dark pixels)"

# After the release: the label is gone, and the ink is a straight line on the edge's row (its upper
# half: the translucent ruler pales the lower one).
inkmask ruler drawn ink
length=$((toX - fromX))
convert "$work/ink.png" -crop "${length}x9+$((fromX - PAGE_LEFT))+$((edgeY - 4 - PAGE_TOP))" +repage \
    "$work/ink-edge.png"
whites "$work/ink-edge.png"
onEdge=$count
convert "$work/ink.png" -crop "$((length + 40))x70+$((fromX - 20 - PAGE_LEFT))+$((edgeY - 75 - PAGE_TOP))" \
    +repage "$work/ink-above.png"
whites "$work/ink-above.png"
[ "$onEdge" -ge $((3 * length / 4)) ] \
    || fail "stroke along the ruler: only $onEdge ink pixels on the edge's row over $length pixels"
[ "$count" -le 20 ] || fail "stroke along the ruler is straight: $count ink pixels above the edge's row"
pass "stroke along the ruler: $onEdge ink pixels on the edge's row, none where the hand wavered"

# The "×" puts the ruler away; the stroke stays.
xdotool mousemove "$closeX" "$closeY" click 1 mousemove 5 5
settle closed
colour closed e53935 40 400 150 600 450
[ "$FOUND" -le 20 ] || fail "ruler's ×: the ruler is still there ($FOUND red pixels)"
inkmask ruler closed ink-closed
convert "$work/ink-closed.png" -crop "${length}x9+$((fromX - PAGE_LEFT))+$((edgeY - 4 - PAGE_TOP))" \
    +repage "$work/ink-kept.png"
whites "$work/ink-kept.png"
[ "$count" -ge $((3 * length / 2)) ] || fail "stroke kept when the ruler goes: $count ink pixels left"
pass "ruler's ×: the ruler put away, the stroke kept"
# The drawing is unsaved: the test's end closes the program without the save question.
