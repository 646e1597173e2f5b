#!/bin/bash
# Sets up, builds the sample book and starts the program in a working copy of it, build/demo-book.
# The copy keeps its user/ folder between runs, so the drawings saved on closing come back next time.
# Without a screen (no DISPLAY or WAYLAND_DISPLAY) it shows the program on a virtual 1920 × 1080
# screen instead: the first page, a page turn, a question's slide and the board, kept as screenshots
# in build/demo-shots/, then ends the program and says where the pictures are.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/scripts/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shots="$root/build/demo-shots"
    echo "demo: no screen; showing the program on a virtual 1920 × 1080 screen"
    if ! WINDOW_SHOTS="$shots" bash "$root/tests/window/tour.sh" "$root/build/src/boardbook" \
            "$root/build/samplebook" "$root/build/tests/window/screencheck"; then
        echo "demo: the tour failed (see above); its screenshots are in $shots/" >&2
        exit 1
    fi
    echo "demo: the screenshots are in $shots/:"
    for shot in "$shots"/*.png; do
        echo "    $shot"
    done
    echo "demo: on a machine with a screen, the same command starts the program for a teacher's use"
    exit 0
fi

book="$root/build/demo-book"
mkdir -p "$book"
# The book's own files are refreshed from the generated book; the teacher's user/ stays.
rm -rf "$book/data"
cp -r "$root/build/samplebook/data" "$book/data"

cd "$book"
exec "$root/build/src/boardbook"
