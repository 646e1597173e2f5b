#!/bin/bash
# The keys through the real window: PageDown, as a keyboard or a presenter's remote sends it to the
# window, turns to the next page, and PageUp brings the first page back; the program then closes
# without a question, nothing drawn.
#     keys.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

newBook

start keys
pass "the first page is on screen (columns $PAGE_LEFT to $PAGE_RIGHT)"

# The key goes to the window that has the keyboard, the main window once the contents are closed.
xdotool windowfocus --sync "$mainId" 2>/dev/null
xdotool key --clearmodifiers Next
for attempt in $(seq 1 10); do
    sleep 0.5
    shoot next
    verdict="$("$screencheck" turned "$work/keys-page.png" "$work/next.png" "$PAGE_LEFT" "$PAGE_TOP" \
        "$PAGE_RIGHT" "$PAGE_BOTTOM")" && break
    [ "$attempt" -eq 10 ] && { echo "$verdict"; fail "PageDown turns the page: see above"; }
done
pass "PageDown shows the second page in the same place"

xdotool key --clearmodifiers Prior
for attempt in $(seq 1 10); do
    sleep 0.5
    shoot back
    eval "$("$screencheck" changed "$work/keys-page.png" "$work/back.png" "$PAGE_LEFT" "$PAGE_TOP" \
        "$PAGE_RIGHT" "$PAGE_BOTTOM")"
    [ "$CHANGED" -eq 0 ] && break
    [ "$attempt" -eq 10 ] && fail "PageUp turns back: $CHANGED pixels of the page differ from the first page"
done
pass "PageUp shows the first page again"

xdotool mousemove "$EXIT_X" "$EXIT_Y" click 1
ended 100 || { shoot closing; fail "exit button closes the window: the program still runs 10 s later"; }
[ "$code" -eq 0 ] || fail "clean exit: exit code $code"
if [ -d "$work/book/user" ] && [ -n "$(ls -A "$work/book/user")" ]; then
    fail "nothing drawn by the keys: user/ holds $(ls -A "$work/book/user" | tr '\n' ' ')"
fi
pass "the program closes without a question and user/ stays empty"
echo "keys test passed"
