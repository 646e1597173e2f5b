#!/bin/bash
# The real-window media test: in a copy of the sample book on a virtual screen (1920 x 1080 unless
# SCREEN_SIZE names another; the design's places scaled by s = min(width / 1920, height / 1080)), a
# question's slide with a pen stroke on it; the tool box's picture button shows the picture inside
# the program, fitted to the screen over the view with a KAPAT button; KAPAT gives back the slide as
# it was, stroke and tool box included; a later question's video button plays the film inside the
# program with moving frames, and KAPAT ends it; the worksheet opens inside the program and the
# tool bar's page buttons turn its pages. The log holds only the program's own lines.
#     media.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1; the screenshots stay.
# The checks are shell code in single quotes that expect runs on each new screenshot, so the
# variables they read and set are unseen by shellcheck.
# shellcheck disable=SC2016,SC2034,SC2153,SC2154
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

# A design length in screen pixels: d LENGTH; a design area: a AREA.
d() { awk -v s="$scale" -v l="$1" 'BEGIN { printf "%d", l * s + 0.5 }'; }
a() { awk -v s="$scale" -v l="$1" 'BEGIN { printf "%d", l * s * s + 0.5 }'; }

# Screen places of page fractions: x FRACTION, y FRACTION.
x() { awk -v l="$PAGE_LEFT" -v w="$pageWidth" -v f="$1" 'BEGIN { printf "%d", l + w * f }'; }
y() { awk -v t="$PAGE_TOP" -v h="$pageHeight" -v f="$1" 'BEGIN { printf "%d", t + h * f }'; }


# The viewer over the view: its dark ground around the file and its red KAPAT at the top left, clear
# of the countdown's place at the top right.
# Sets dark (percent of the view) and kapat ("X Y").
viewerShown() {
    colour "$1" 101010 6 0 0 $((screenWidth - 1)) "$viewBottom"
    dark=$((100 * FOUND / (screenWidth * BAR_TOP)))
    colour "$1" c82828 40 0 0 "$(d 520)" "$(d 200)"
    kapat=("$FOUND_X" "$FOUND_Y")
    [ "$FOUND" -ge "$(a 1000)" ]
}

newBook
ini="$work/book/data/data.ini"
# The sample book's film lasts 2 s, shorter than a few screenshots of a 4K screen on a busy machine:
# the copy's film is the same kind (H.264 and AAC in MP4, 320 x 240) for 10 s.
command -v ffmpeg >/dev/null || fail "tools: ffmpeg is missing (scripts/setup.sh installs it)"
command -v qpdf >/dev/null || fail "tools: qpdf is missing (scripts/setup.sh installs it)"
ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=15:duration=10 \
    -f lavfi -i sine=frequency=523:duration=10 -c:v libx264 -pix_fmt yuv420p -c:a aac \
    "$work/book/data/medya/deney-videosu.mp4" || fail "film: ffmpeg could not make the 10 s film"
# The worksheet has one page; the copy's has a second, turned a quarter, to page to.
sheet="$work/book/data/medya/calisma-yapragi.pdf"
qpdf --empty --pages "$sheet" "$sheet" -- "$work/two.pdf" || fail "worksheet: qpdf could not add a page"
qpdf "$work/two.pdf" --rotate=+90:2 -- "$sheet" || fail "worksheet: qpdf could not turn the page"
scale="$(awk -v w="$screenWidth" -v h="$screenHeight" 'BEGIN { a = w / 1920; b = h / 1080; print (a < b ? a : b) }')"
side="$(d 72)"

start first
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
viewBottom=$((BAR_TOP - 1))
toolStrip=($((screenWidth - $(d 220))) 0 $((screenWidth - 1)) "$viewBottom")
middle=$((screenWidth / 2))
views=$((screenWidth * BAR_TOP))

press next
steady page2

# The second question of the second page links a picture; its zoom button stands right of it.
read -r ql qt qw _ <<<"$("$screencheck" regions "$ini" Page1 questionItem | sed -n 2p)"
[ -n "${qw:-}" ] || fail "sample book: no second question on the second page"
right="$(x "$(awk -v l="$ql" -v w="$qw" 'BEGIN { print l + w }')")"
top="$(y "$qt")"
colour page2 1e88e5 30 "$right" $((top - $(d 15))) $((right + $(d 90))) $((top + $(d 45)))
[ "$FOUND" -ge "$(a 15)" ] || fail "question: no zoom button right of the second question's region"
xdotool mousemove "$FOUND_X" "$FOUND_Y" click 1 mousemove 5 5
expect slide 'changed page2 slide; [ "$CHANGED" -ge $((views / 10)) ] \
    && colour slide 43a047 30 "${toolStrip[@]}" && [ "$FOUND" -ge "$(a 300)" ]' \
    "zoom button opens the slide with the tool box: \$CHANGED pixels changed, \$FOUND green pixels of the answer button"
# The tool box's column from the top: sound, picture, answer, pen, eraser.
answerY=$(((FOUND_TOP + FOUND_BOTTOM) / 2))
boxX=$(((FOUND_LEFT + FOUND_RIGHT) / 2))
penY=$((answerY + side))
pictureY=$((answerY - side))
colour slide 1e88e5 30 "${toolStrip[0]}" $((penY - side / 2)) $((screenWidth - 1)) $((penY + side / 2))
[ "$FOUND" -ge "$(a 100)" ] || fail "slide: the tool box shows no pen below the answer button"
xdotool mousemove "$boxX" "$penY" click 1 mousemove 5 5
sleep 0.3

# A stroke across the middle of the slide.
band=($((middle - $(d 260))) $((BAR_TOP / 2 - $(d 40))) $((middle + $(d 260))) $((BAR_TOP / 2 + $(d 40))))
colour slide 000000 90 "${band[@]}"
before=$FOUND
dragAlong "$(wave $((middle - $(d 240))) $((middle + $(d 240))) $((BAR_TOP / 2)) "$(d 15)")"
expect slide-drawn 'colour slide-drawn 000000 90 "${band[@]}"; ink=$((FOUND - before)); [ "$ink" -ge "$(d 1200)" ]' \
    "the pen draws on the slide: only \$ink dark pixels"
steady slide-drawn
pass "slide: the question's slide with its tool box takes a stroke ($ink pixels)"

# The picture button: the picture inside the program over the view, fitted to the screen.
xdotool mousemove "$boxX" "$pictureY" click 1 mousemove 5 5
expect picture 'viewerShown picture && [ "$dark" -ge 20 ] \
    && colour picture 1f6fb2 60 0 0 $((screenWidth - 1)) "$viewBottom" && [ "$FOUND" -ge "$(a 20000)" ]' \
    "the picture button shows the picture over the view: \$dark% dark ground, \$FOUND pixels of the table's blue"
tableHeight=$((FOUND_BOTTOM - FOUND_TOP + 1))
tableWidth=$((FOUND_RIGHT - FOUND_LEFT + 1))
[ "$tableHeight" -ge $((BAR_TOP * 70 / 100)) ] \
    || fail "picture: the 440-pixel picture is not fitted to the screen (${tableWidth}x$tableHeight on screen)"
colour picture 43a047 30 "${toolStrip[@]}"
[ "$FOUND" -le "$(a 20)" ] || fail "picture: the tool box stands over the picture ($FOUND green pixels)"
others | grep -q . && fail "picture: a window of its own opened: $(others | tr '\n' ';')"
pass "picture button: the picture fitted to the screen inside the window (${tableWidth}x$tableHeight), KAPAT at the top left"

xdotool mousemove "${kapat[@]}" click 1 mousemove 5 5
expect back 'changed slide-drawn back; [ "$CHANGED" -le 50 ]' \
    "KAPAT returns to the slide as it was: \$CHANGED pixels differ"
colour back 000000 90 "${band[@]}"
[ $((FOUND - before)) -ge $((ink * 95 / 100)) ] || fail "KAPAT: the slide's stroke is gone"
pass "KAPAT: the slide again with its stroke and its tool box"

# The video of the fifth question: three slides on, the first button of its tool box (video, document,
# answer, pen, eraser).
press next
press next
press next
expect video-slide 'colour video-slide 43a047 30 "${toolStrip[@]}" && [ "$FOUND" -ge "$(a 300)" ] \
    && changed back video-slide; [ "$CHANGED" -ge $((views / 20)) ]' \
    "three page turns reach the fifth question's slide: \$CHANGED pixels changed, \$FOUND green pixels"
videoY=$(((FOUND_TOP + FOUND_BOTTOM) / 2 - 2 * side))
xdotool mousemove "$boxX" "$videoY" click 1 mousemove 5 5

# The film shows moving frames: its picture in the middle of the view differs between screenshots.
film=($((middle - $(d 400))) "$(d 180)" $((middle + $(d 400))) $((viewBottom - $(d 200))))
frames=0
for i in $(seq 1 40); do
    shoot "film-$i"
    if viewerShown "film-$i" && colour "film-$i" 101010 6 "${film[@]}" \
        && [ "$FOUND" -le $(((film[2] - film[0]) * (film[3] - film[1]) / 2)) ]; then
        if [ -n "${last:-}" ]; then
            changed "$last" "film-$i" "${film[@]}"
            [ "$CHANGED" -ge "$(a 500)" ] && frames=$((frames + 1))
        fi
        last="film-$i"
        [ "$frames" -ge 2 ] && break
    fi
    sleep 0.1
done
[ -n "${last:-}" ] || fail "video button: no film over the view within 10 s"
[ "$frames" -ge 2 ] || fail "video: the film's picture does not move ($frames changes between screenshots)"
others | grep -q . && fail "video: a window of its own opened: $(others | tr '\n' ';')"
pass "video button: the film plays inside the window, its frames move"

xdotool mousemove "${kapat[@]}" click 1 mousemove 5 5
expect video-closed 'changed video-slide video-closed; [ "$CHANGED" -le 50 ]' \
    "KAPAT ends the film and returns to the slide: \$CHANGED pixels differ"
pass "KAPAT: the film ends, the slide is back"

# The first question's worksheet, four slides back: the second button of its tool box (document,
# answer, pen, eraser). The tool bar's page buttons turn the document's pages, not the slides under it.
for _ in 1 2 3 4; do
    press previous
done
expect sheet-slide 'colour sheet-slide 43a047 30 "${toolStrip[@]}" && [ "$FOUND" -ge "$(a 300)" ] \
    && changed video-closed sheet-slide; [ "$CHANGED" -ge $((views / 20)) ]' \
    "four page turns back reach the first question's slide: \$CHANGED pixels changed, \$FOUND green pixels"
steady sheet-slide
xdotool mousemove "$boxX" $(((FOUND_TOP + FOUND_BOTTOM) / 2 - side)) click 1 mousemove 5 5
sheetArea=(0 "$(d 100)" $((screenWidth - 1)) $((viewBottom - $(d 100))))
expect sheet-1 'viewerShown sheet-1 && colour sheet-1 ffffff 12 "${sheetArea[@]}" && [ "$FOUND" -ge $((views / 8)) ]' \
    "the document button shows the worksheet's page over the view: \$FOUND white pixels"
press next
expect sheet-2 'changed sheet-1 sheet-2 "${sheetArea[@]}"; [ "$CHANGED" -ge $((views / 20)) ] \
    && viewerShown sheet-2' \
    "the tool bar's next button turns the worksheet's page: \$CHANGED pixels changed"
press previous
expect sheet-back 'changed sheet-1 sheet-back "${sheetArea[@]}"; [ "$CHANGED" -le 50 ]' \
    "the tool bar's previous button turns back to the first page: \$CHANGED pixels differ"
pass "document button: the worksheet inside the window; the tool bar's page buttons turn its pages"
xdotool mousemove "${kapat[@]}" click 1 mousemove 5 5
expect sheet-closed 'changed sheet-slide sheet-closed; [ "$CHANGED" -le 50 ]' \
    "KAPAT returns to the same slide, not turned by the page buttons: \$CHANGED pixels differ"
pass "KAPAT: the first question's slide as it was"

# Only the program's own lines: nothing of the media framework's or the libraries' warnings.
log="$work/book/user/boardbook.log"
if [ -s "$log" ]; then
    noise="$(grep -v -E '^[0-9]{4}-[0-9]{2}-[0-9]{2}' "$log" | head -3)"
    grep -q -i -E 'gstreamer|qt\.multimedia|GLib|warning' "$log" \
        && fail "log: the media framework's noise is in user/boardbook.log: $(grep -i -E 'gstreamer|qt\.multimedia|GLib|warning' "$log" | head -3)"
    [ -z "$noise" ] || echo "note: log lines: $noise"
fi
pass "log: no media noise in user/boardbook.log"
