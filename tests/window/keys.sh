#!/bin/bash
# The keys through the real window, as a keyboard or a presenter's remote sends them to whatever
# window has the keyboard; nothing here gives it to a window, so the program must take it itself
# (no window manager does unless WINDOW_MANAGER names one). At start, Escape closes the table of
# contents over the first page; PageDown then turns to the next page and PageUp brings the first
# page back; Ctrl+Q ends the program, nothing drawn. At a second start, PageDown right after a
# press on the contents' KAPAT turns the page; the keypad stands over the window and Escape closes
# it, after which PageUp turns the page again; with a stroke drawn, Ctrl+Q asks the save question
# over the window, whose Escape cancels and Return saves.
#     keys.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

# Waits for the table of contents that opens at start; sets toc and tocX .. tocHeight.
contents() {
    local _
    toc=""
    for _ in $(seq 1 50); do
        toc="$(others | head -1)"
        [ -n "$toc" ] && break
        sleep 0.1
    done
    [ -n "$toc" ] || { shoot no-contents; fail "$1: the table of contents did not open"; }
    read -r _ tocX tocY tocWidth tocHeight <<<"$toc"
    # Shown is not yet drawn and given the keyboard: a teacher sees it before touching a key.
    sleep 0.5
}

# Whether screenshot $1 shows the page after the one of screenshot $2 in its place, for up to 5 s.
turnedFrom() {
    local attempt verdict
    for attempt in $(seq 1 10); do
        sleep 0.5
        shoot "$1"
        verdict="$("$screencheck" turned "$work/$2.png" "$work/$1.png" "$PAGE_LEFT" "$PAGE_TOP" \
            "$PAGE_RIGHT" "$PAGE_BOTTOM")" && return 0
    done
    echo "$verdict"
    return 1
}

# Ctrl+Q ends a program with nothing to save at once, with exit code 0 ($1 names the moment).
quitByKeys() {
    xdotool key --clearmodifiers ctrl+q
    ended 100 || { shoot still-running; fail "$1: Ctrl+Q ends the program: it still runs 10 s later"; }
    [ "$code" -eq 0 ] || fail "$1: Ctrl+Q ends the program cleanly: exit code $code"
}

newBook

launch keys
contents "first start"
xdotool mousemove 5 5 key --clearmodifiers Escape
for _ in $(seq 1 30); do
    others | grep -q . || break
    sleep 0.1
done
others | grep -q . && { shoot escape; fail "Escape closes the table of contents shown at start: it stays open"; }
pass "Escape closes the table of contents shown at start"

readLayout keys
pass "the first page is on screen (columns $PAGE_LEFT to $PAGE_RIGHT)"
xdotool key --clearmodifiers Next
turnedFrom next keys-page || fail "PageDown turns the page: see above"
pass "PageDown shows the second page in the same place"

xdotool key --clearmodifiers Prior
for attempt in $(seq 1 10); do
    sleep 0.5
    shoot back
    changed keys-page back "$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM"
    [ "$CHANGED" -eq 0 ] && break
    [ "$attempt" -eq 10 ] && fail "PageUp turns back: $CHANGED pixels of the page differ from the first page"
done
pass "PageUp shows the first page again"

quitByKeys "first start"
if [ -d "$work/book/user" ] && [ -n "$(ls -A "$work/book/user")" ]; then
    fail "nothing drawn by the keys: user/ holds $(ls -A "$work/book/user" | tr '\n' ' ')"
fi
pass "Ctrl+Q closes the program without a question and user/ stays empty"

launch again
contents "second start"
# The key follows the press at once, as a teacher's next touch would.
xdotool mousemove "$(kapatX)" "$(kapatY)" click 1 key --clearmodifiers Next
xdotool mousemove 5 5
turnedFrom again-next keys-page || fail "PageDown right after KAPAT turns the page: see above"
others | grep -q . && fail "KAPAT closes the table of contents: a window stays open"
pass "PageDown right after KAPAT on the contents shows the second page"

# A dialog over the window takes the keyboard and gives it back as it closes.
shoot before-keypad
press keypad
dialog "keypad button"
standsOver before-keypad keypad "the keypad"
xdotool key --clearmodifiers Escape
closed "Escape on the keypad"
xdotool key --clearmodifiers Prior
for attempt in $(seq 1 10); do
    sleep 0.5
    shoot after-keypad
    changed keys-page after-keypad "$PAGE_LEFT" "$PAGE_TOP" "$PAGE_RIGHT" "$PAGE_BOTTOM"
    [ "$CHANGED" -eq 0 ] && break
    [ "$attempt" -eq 10 ] && fail "PageUp after the keypad closed: $CHANGED pixels of the page differ from the first page"
done
pass "the keypad stands over the window and takes Escape; PageUp then turns the page back"

# With a stroke on the page, Ctrl+Q asks the save question, which stands over the window and takes
# the keys: Escape answers Cancel, Return Save.
pageWidth=$((PAGE_RIGHT - PAGE_LEFT + 1))
pageHeight=$((PAGE_BOTTOM - PAGE_TOP + 1))
press draw
dragAlong "$(wave $((PAGE_LEFT + pageWidth / 4)) $((PAGE_RIGHT - pageWidth / 4)) \
    $((PAGE_TOP + pageHeight / 2)) $((pageHeight / 20)))"
settle drawn
xdotool key --clearmodifiers ctrl+q
dialog "Ctrl+Q with a stroke: the save question"
standsOver drawn question "the save question"
xdotool key --clearmodifiers Escape
closed "Escape on the save question"
sleep 0.5
running || { wait "$pid"; code=$?; pid=""; fail "Escape answers Cancel: the program ended with exit code $code"; }
xdotool key --clearmodifiers ctrl+q
dialog "Ctrl+Q again: the save question"
xdotool key --clearmodifiers Return
ended 100 || { shoot saving; fail "Return answers Save: the program still runs 10 s later"; }
[ "$code" -eq 0 ] || fail "clean exit after Save: exit code $code"
grep -q '^drawItem\\1\\points=' "$work/book/user/pdf.ini" 2>/dev/null \
    || fail "Return answers Save: user/pdf.ini holds no stroke"
pass "Ctrl+Q asks the save question over the window; Escape cancels, Return saves the stroke and ends"
echo "keys test passed"
