# shellcheck shell=bash disable=SC2034
# What the real-window tests share: the virtual screen, the temporary book folder, the program's
# windows and the FAIL:/ok: report. A test sources it first:
#     script="${BASH_SOURCE[0]}"; source "$(dirname "$script")/common.sh"
# and is then called as  TEST.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK.

set -uo pipefail

# The screen is 1920 x 1080 unless SCREEN_SIZE names another (WIDTHxHEIGHT); SCREEN_DPI gives it a
# resolution other than Xvfb's own (192 for a desktop set to 200 %); WINDOW_MANAGER names a window
# manager to run on it (openbox), none by default, as in a kiosk session.
for tool in Xvfb xdotool import identify convert compare ${WINDOW_MANAGER:-}; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: tools: $tool is missing (scripts/setup.sh installs xvfb, xdotool, imagemagick and openbox)"
        exit 1
    fi
done
# The program reads the platform from the environment; the unit tests' offscreen must not leak in.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
boardbook="$1"
samplebook="$2"
screencheck="$3"

work="$(mktemp -d)"
pid=""
keep=0

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    # WINDOW_SHOTS (set by the test's registration) names a folder that keeps the last run's
    # screenshots, passed or failed.
    if [ -n "${WINDOW_SHOTS:-}" ]; then
        rm -rf "$WINDOW_SHOTS"
        mkdir -p "$WINDOW_SHOTS"
        cp "$work"/*.png "$WINDOW_SHOTS"/ 2>/dev/null
    fi
    if [ "$keep" -eq 1 ]; then
        echo "screenshots and the program's output are kept in $work"
    else
        rm -rf "$work"
    fi
    closeScreen
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    local log
    for log in "$work"/program*.log; do
        if [ -s "$log" ]; then
            echo "--- the program's output ($(basename "$log")):"
            cat "$log"
        fi
    done
    keep=1
    exit 1
}

pass() {
    echo "ok: $*"
}

xvfb=""
manager=""

# Ends the virtual screen and its window manager.
closeScreen() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    manager=""
    xvfb=""
}

# Starts a virtual screen of $1 (WIDTHxHEIGHT) in place of the one before, with WINDOW_MANAGER on it
# when one is named; sets DISPLAY, screenWidth and screenHeight.
openScreen() {
    local screenFile number ready _
    closeScreen
    screenWidth="${1%x*}"
    screenHeight="${1#*x}"
    # Xvfb picks a free display itself and writes its number once it is ready (-displayfd): a number
    # chosen beforehand races with the other virtual screens of tests starting at the same moment.
    screenFile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${1}x24" ${SCREEN_DPI:+-dpi "$SCREEN_DPI"} -nolisten tcp \
        3>"$screenFile" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 1 100); do
        [ "$(wc -l <"$screenFile")" -ge 1 ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    number="$(head -1 "$screenFile")"
    rm -f "$screenFile"
    [ -n "$number" ] || fail "virtual screen: Xvfb did not start a $1 screen within 10 s"
    export DISPLAY=":$number"
    if [ -n "${WINDOW_MANAGER:-}" ]; then
        # The window manager runs its start-up command once it manages the screen.
        ready="$work/manager-ready"
        rm -f "$ready"
        "$WINDOW_MANAGER" --startup "touch $ready" >"$work/manager.log" 2>&1 &
        manager=$!
        for _ in $(seq 1 100); do
            [ -e "$ready" ] && break
            kill -0 "$manager" 2>/dev/null || break
            sleep 0.1
        done
        [ -e "$ready" ] || { cat "$work/manager.log"; fail "window manager: $WINDOW_MANAGER did not start within 10 s"; }
    fi
}

shoot() {
    import -window root "$work/$1.png" || fail "screenshot: import could not grab the screen"
}

# Lines "ID X Y WIDTH HEIGHT" for every visible window of the program.
windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        (
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
            [ -n "${WIDTH:-}" ] && echo "$id $X $Y $WIDTH $HEIGHT"
        )
    done
}

# The program's windows other than the main window: the table of contents, the save question.
others() {
    windows | awk -v main="$mainId" '$1 != main'
}

running() {
    kill -0 "$pid" 2>/dev/null
}

# The place of the table of contents' KAPAT on screen, by its place in the dialog's design size
# (1200 x 600), once tocX, tocY, tocWidth and tocHeight are read.
kapatX() { echo $((tocX + tocWidth / 2 - tocWidth / 20)); }
kapatY() { echo $((tocY + tocHeight - tocHeight / 20)); }

# Waits for the table of contents that opens by itself at start and closes it with its KAPAT button.
# Returns 1 when none opened; fails when it stays open. $1 starts the messages ("" or "first ").
closeTableOfContents() {
    local label="$1" toc="" attempt _
    for _ in $(seq 1 50); do
        toc="$(others | head -1)"
        [ -n "$toc" ] && break
        sleep 0.1
    done
    [ -n "$toc" ] || return 1
    # A click in the very moment the dialog maps can get lost: wait a little, press again if needed.
    for attempt in 1 2 3; do
        sleep 0.3
        toc="$(others | head -1)"
        [ -n "$toc" ] || break
        read -r _ tocX tocY tocWidth tocHeight <<<"$toc"
        [ "$attempt" -gt 1 ] && echo "note: ${label}KAPAT pressed again, the first press was lost"
        xdotool mousemove "$(kapatX)" "$(kapatY)" click 1
        for _ in $(seq 1 10); do
            others | grep -q . || break
            sleep 0.1
        done
    done
    if others | grep -q .; then
        shoot "${label// /}toc"
        fail "${label}table of contents stays open after KAPAT (a ${tocWidth}x${tocHeight} window)"
    fi
    return 0
}

# Waits up to $1 tenths of a second for the program to end; sets code to its exit code.
ended() {
    local _
    for _ in $(seq 1 "$1"); do
        running || break
        sleep 0.1
    done
    running && return 1
    wait "$pid"
    code=$?
    pid=""
    return 0
}

# Starts the program in the book folder and waits past the splash for the main window filling the
# screen; sets mainId:     launch RUN [COMMAND ARGUMENT...]     the command (the built program by
# default) must exec it
launch() {
    local run="$1" main _
    shift
    [ $# -gt 0 ] || set -- "$boardbook"
    (cd "$work/book" && QT_QPA_PLATFORM=xcb exec "$@") >"$work/program-$run.log" 2>&1 &
    pid=$!
    main=""
    for _ in $(seq 1 200); do
        running || { wait "$pid"; code=$?; pid=""; fail "$run start: the program ended during start-up with exit code $code"; }
        main="$(windows | awk -v w="$screenWidth" -v h="$screenHeight" '$4 == w && $5 == h' | head -1)"
        [ -n "$main" ] && break
        sleep 0.1
    done
    [ -n "$main" ] || { shoot "$run-no-window"; fail "$run start: no main window filling the ${screenWidth}x$screenHeight screen within 20 s: $(windows | tr '\n' ';')"; }
    read -r mainId _ <<<"$main"
}

# Reads the page and tool bar places from screenshot RUN-page, taken again while the page may still
# be rendering.
readLayout() {
    local run="$1" attempt findings
    for attempt in $(seq 1 10); do
        sleep 0.5
        shoot "$run-page"
        findings="$("$screencheck" layout "$work/$run-page.png")" && break
        [ "$attempt" -eq 10 ] && { echo "$findings"; fail "$run start: layout: see above"; }
    done
    eval "$findings"
}

# Starts the program, waits for the main window, closes the table of contents with KAPAT and reads
# the page and tool bar places from a screenshot:
#     start RUN [COMMAND ARGUMENT...]     the command (the built program by default) must exec it
start() {
    local run="$1"
    launch "$@"
    # A test that expects a question before the table of contents answers it in its own function.
    if [ -n "${beforeContents:-}" ]; then
        "$beforeContents"
    fi

    closeTableOfContents "$run start: " || fail "$run start: the table of contents did not open"
    # The pointer waits at the top left of the page side, away from the stroke and the tool bar.
    xdotool mousemove 5 5
    readLayout "$run"
}

# Sets count to the number of white pixels of a mask.
whites() {
    count="$(convert "$1" -format '%[fx:round(mean*w*h)]' info:)"
}

# The ink that a screenshot shows over the plain page: dark pixels that were not dark before, on the
# page only: inkmask BEFORE AFTER MASK writes a black and white mask.
inkmask() {
    convert \( "$work/$2.png" -colorspace gray -negate -threshold 70% \) \
        \( "$work/$1.png" -colorspace gray -negate -threshold 70% -negate \) \
        -compose multiply -composite \
        -crop "$((PAGE_RIGHT - PAGE_LEFT + 1))x$((PAGE_BOTTOM - PAGE_TOP + 1))+$PAGE_LEFT+$PAGE_TOP" \
        +repage "$work/$3.png" || fail "ink mask: convert failed on $1.png"
}

# ---- helpers of the tests that drive the program step by step

# The tool bar's buttons as places in BUTTONS, from the left.
declare -A place=([previous]=0 [next]=1 [toc]=2 [board]=3 [keypad]=4 [hand]=5 [zoomin]=6
    [zoomout]=7 [undo]=8 [redo]=9 [clearall]=10 [eraser]=11 [draw]=12 [book]=13 [arrow]=14
    [line]=15 [highlight]=16 [color]=17 [width]=18 [shape]=19 [instruments]=20 [countdown]=21
    [media]=22 [calc]=23 [export]=24 [minimize]=25 [exit]=26)

# Presses a tool bar button by its name in place (after the layout check has set BUTTONS).
press() {
    xdotool mousemove "${BUTTONS[${place[$1]}]}" "$BUTTON_Y" click 1 mousemove 5 5
    sleep 0.3
}

# Whether $1 and $2 lie at most 3 apart.
near() {
    [ $(($1 > $2 ? $1 - $2 : $2 - $1)) -le 3 ]
}

# Takes screenshot $1 until the check $2 (shell code that reads it) holds, for up to 5 s, as a
# page or slide may still be rendering on a busy machine; then fails with the message $3, whose
# variables (written \$NAME) are filled in at that moment.
expect() {
    local _
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.5
        shoot "$1"
        eval "$2" && return 0
    done
    eval "fail \"$3\""
}

# Takes screenshot $1 again until two in a row half a second apart are the same: a page that serves
# as a reference must be rendered whole.
steady() {
    expect "$1" 'sleep 0.5; shoot "$1-steady"; changed "$1" "$1-steady"; [ "$CHANGED" -eq 0 ]' \
        "$1 keeps changing: \$CHANGED pixels"
}

# Lets the screen settle, then takes screenshot $1.
settle() {
    sleep "${2:-0.5}"
    shoot "$1"
}

# Drags the left button along the "X Y" lines of $1, a few pixels per move.
dragAlong() {
    local moves=() px py
    while read -r px py; do
        if [ ${#moves[@]} -eq 0 ]; then
            moves+=(mousemove "$px" "$py" mousedown 1)
        else
            moves+=(mousemove "$px" "$py" sleep 0.01)
        fi
    done <<<"$1"
    xdotool "${moves[@]}" mouseup 1 mousemove 5 5
}

# A straight path from ($1, $2) to ($3, $4) in $5 moves.
straight() {
    awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" -v n="$5" 'BEGIN {
        for (i = 0; i <= n; ++i) { printf "%d %d\n", x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n }
    }'
}

# A wave from x $1 to $2 around y $3 with amplitude $4.
wave() {
    awk -v x0="$1" -v x1="$2" -v y="$3" -v a="$4" 'BEGIN {
        for (i = 0; i <= 80; ++i) { s = i / 80; printf "%d %d\n", x0 + (x1 - x0) * s, y + a * sin(6.2832 * 2 * s) }
    }'
}

# Sets FOUND, FOUND_X, FOUND_Y and FOUND_LEFT .. FOUND_BOTTOM for colour $2 in screenshot $1.
colour() {
    local found
    found="$("$screencheck" find "$work/$1.png" "$2" "${3:-30}" "$4" "$5" "$6" "$7")" \
        || fail "find: screencheck failed on $1.png: $found"
    eval "$found"
}

# Sets CHANGED to the number of pixels that differ between screenshots $1 and $2 in a rectangle
# (the view above the tool bar when none is given).
changed() {
    local found
    found="$("$screencheck" changed "$work/$1.png" "$work/$2.png" "${3:-0}" "${4:-0}" "${5:-$((screenWidth - 1))}" \
        "${6:-$((BAR_TOP - 1))}")" || fail "changed: screencheck failed on $1.png and $2.png"
    eval "$found"
}

# Waits for a window other than the main window; sets dialog to "ID X Y WIDTH HEIGHT".
dialog() {
    local _
    dialog=""
    for _ in $(seq 1 50); do
        dialog="$(others | head -1)"
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || { shoot no-dialog; fail "$1: no window opened within 5 s"; }
    sleep 0.3
}

# Whether the window that dialog found shows over the main window: a fifth of its place or more on
# screenshot $2 differs from screenshot $1, taken before it opened (a dialog behind the window would
# leave it as it was; white keys over white paper differ little); $3 names it.
standsOver() {
    local _ dx dy dw dh
    read -r _ dx dy dw dh <<<"$dialog"
    shoot "$2"
    changed "$1" "$2" "$dx" "$dy" $((dx + dw - 1)) $((dy + dh - 1))
    [ $((100 * CHANGED / (dw * dh))) -ge 20 ] \
        || fail "$3 stands over the window: only $CHANGED of its $((dw * dh)) pixels show on screen"
}

# Waits for every window but the main window to close; $1 names the check.
closed() {
    local _
    for _ in $(seq 1 50); do
        others | grep -q . || return 0
        sleep 0.1
    done
    shoot still-open
    fail "$1: the window stays open"
}

# Presses a button of the dialog that dialog found, by its place in the dialog's design size:
#     tap DESIGN_WIDTH DESIGN_HEIGHT X Y
tap() {
    local _ dx dy dw dh
    read -r _ dx dy dw dh <<<"$dialog"
    xdotool mousemove $((dx + dw * $3 / $1)) $((dy + dh * $4 / $2)) click 1 mousemove 5 5
    sleep 0.2
}

# Copies the sample book's data/ into the test's book folder.
newBook() {
    [ -x "$boardbook" ] || fail "program: $boardbook is not built"
    [ -f "$samplebook/data/data.ini" ] || fail "sample book: $samplebook/data/data.ini is missing"
    mkdir -p "$work/book"
    cp -r "$samplebook/data" "$work/book/data"
}

# Presses the exit button of a program with nothing to save: it must close at once, without a
# question, and end with exit code 0.
exitUnchanged() {
    local _
    xdotool mousemove "$EXIT_X" "$EXIT_Y" click 1 mousemove 5 5
    for _ in $(seq 1 100); do
        running || break
        others | grep -q . && { shoot asked; fail "no question without changes: a window opened on exit"; }
        sleep 0.1
    done
    ended 1 || { shoot closing; fail "exit without changes closes: the program still runs 10 s later"; }
    [ "$code" -eq 0 ] || fail "clean exit without changes: exit code $code"
}

openScreen "${SCREEN_SIZE:-1920x1080}"
