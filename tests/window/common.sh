# shellcheck shell=bash disable=SC2034
# What the real-window tests share: the virtual screen, the temporary book folder, the program's
# windows and the FAIL:/ok: report. A test sources it first:
#     script="${BASH_SOURCE[0]}"; source "$(dirname "$script")/common.sh"
# and is then called as  TEST.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK.

set -uo pipefail

if [ "${1:-}" != "--on-screen" ]; then
    for tool in xvfb-run Xvfb xauth xdotool import identify convert compare; do
        if ! command -v "$tool" >/dev/null; then
            echo "FAIL: tools: $tool is missing (scripts/setup.sh installs xvfb, xauth, xdotool and imagemagick)"
            exit 1
        fi
    done
    # The program reads the platform from the environment; the unit tests' offscreen must not leak in.
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash "$script" --on-screen "$@"
fi
shift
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
    if [ "$keep" -eq 1 ]; then
        echo "screenshots and the program's output are kept in $work"
    else
        rm -rf "$work"
    fi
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
        xdotool mousemove $((tocX + tocWidth / 2 - 60)) $((tocY + tocHeight - 30)) click 1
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
