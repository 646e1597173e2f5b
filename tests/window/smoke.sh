#!/bin/bash
# The real-window smoke test: starts the built program in a copy of the sample book on a virtual
# 1920 x 1080 screen, watches the splash, the full-screen window with its tool bar and the first page,
# turns to the second page with the next-page button, closes the window with the exit button and
# checks the clean exit with nothing saved.
#     smoke.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"

newBook
splashName="$(sed -n 's/^splashName=//p' "$work/book/data/data.ini")"
password="$(sed -n 's/^documentPassword=//p' "$work/book/data/data.ini")"
read -r splashWidth splashHeight <<<"$(identify -format '%w %h' "$work/book/data/$splashName")"

(cd "$work/book" && QT_QPA_PLATFORM=xcb exec "$boardbook") >"$work/program.log" 2>&1 &
pid=$!

# The splash comes first and stays for the start-up pause.
splash=""
for _ in $(seq 1 100); do
    running || { wait "$pid"; code=$?; pid=""; fail "start-up: the program ended at start with exit code $code"; }
    splash="$(windows | awk -v w="$splashWidth" -v h="$splashHeight" '$4 == w && $5 == h' | head -1)"
    [ -n "$splash" ] && break
    sleep 0.1
done
[ -n "$splash" ] || fail "splash: no ${splashWidth} x ${splashHeight} splash window within 10 s"
read -r _ splashX splashY _ _ <<<"$splash"
shoot splash
"$screencheck" splash "$work/splash.png" "$splashX" "$splashY" "$work/book/data/$splashName" \
    || fail "splash: see above"
pass "splash shows the book's splash image"

# Then the main window, full screen, and the splash goes.
main=""
for _ in $(seq 1 150); do
    running || { wait "$pid"; code=$?; pid=""; fail "start-up: the program ended during start-up with exit code $code"; }
    main="$(windows | awk '$4 >= 1000 && $5 >= 700' | head -1)"
    [ -n "$main" ] && break
    sleep 0.2
done
[ -n "$main" ] || fail "main window: none appeared within 30 s"
sleep 0.5
main="$(windows | awk '$4 >= 1000 && $5 >= 700' | head -1)"
read -r mainId mainX mainY mainWidth mainHeight <<<"$main"
[ "$mainX $mainY $mainWidth $mainHeight" = "0 0 1920 1080" ] \
    || fail "window fills the screen: geometry ${mainWidth}x${mainHeight} at ${mainX},${mainY}"
pass "main window fills the 1920 x 1080 screen"
if windows | awk -v w="$splashWidth" -v h="$splashHeight" '$4 == w && $5 == h' | grep -q .; then
    fail "splash closes once the main window shows"
fi

# The table of contents opens by itself over the first page; its KAPAT button closes it.
if closeTableOfContents ""; then
    pass "table of contents opened at start and closed on KAPAT"
else
    echo "note: no table of contents window opened at start"
fi
# Park the pointer on the page so that no hover frame shows on the tool bar.
xdotool mousemove 960 300
sleep 0.5

# The page may still be rendering on a busy machine: look again for a few seconds before failing.
for attempt in $(seq 1 10); do
    shoot first
    findings="$("$screencheck" layout "$work/first.png")" && break
    [ "$attempt" -eq 10 ] && { echo "$findings"; fail "layout: see above"; }
    sleep 0.5
done
eval "$findings"
pass "main tool bar along the bottom (from row $BAR_TOP) with its 27 buttons"
pass "first page fills the screen height and stands centred (columns $PAGE_LEFT to $PAGE_RIGHT)"

xdotool mousemove "$NEXT_X" "$NEXT_Y" click 1 mousemove 960 300
for attempt in $(seq 1 10); do
    sleep 0.5
    shoot second
    verdict="$("$screencheck" turned "$work/first.png" "$work/second.png" "$PAGE_LEFT" "$PAGE_TOP" \
        "$PAGE_RIGHT" "$PAGE_BOTTOM")" && break
    [ "$attempt" -eq 10 ] && { echo "$verdict"; fail "page turn: see above"; }
done
pass "next-page button shows the second page in the same place"

xdotool mousemove "$EXIT_X" "$EXIT_Y" click 1
for _ in $(seq 1 100); do
    running || break
    sleep 0.1
done
if running; then
    shoot closing
    fail "exit button closes the window: the program still runs 10 s later"
fi
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "clean exit: exit code $code"
pass "exit button closes the program with exit code 0"

if [ -d "$work/book/user" ] && [ -n "$(ls -A "$work/book/user")" ]; then
    fail "nothing saved: user/ holds $(ls -A "$work/book/user" | tr '\n' ' ')"
fi
pass "nothing was written to user/"

if [ -n "$password" ] && grep -qF "$password" "$work/program.log"; then
    fail "password never shown: the book's password appears in the program's output"
fi
if grep -qE "Pdf file read error|Document load error" "$work/program.log"; then
    fail "book opens: $(grep -E 'Pdf file read error|Document load error' "$work/program.log" | head -1)"
fi
pass "the book opened and its password appears nowhere in the output"
echo "smoke test passed"
