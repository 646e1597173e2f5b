#!/bin/bash
# Sets up, builds the sample book and starts the program in a working copy of it, build/demo-book.
# The copy keeps its user/ folder between runs, so the drawings saved on closing come back next time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "demo: no display (DISPLAY and WAYLAND_DISPLAY are empty); run it under Xvfb instead:" \
         "xvfb-run -s \"-screen 0 1920x1080x24\" bash scripts/demo.sh" >&2
    exit 1
fi

bash "$root/scripts/setup.sh"

book="$root/build/demo-book"
mkdir -p "$book"
# The book's own files are refreshed from the generated book; the teacher's user/ stays.
rm -rf "$book/data"
cp -r "$root/build/samplebook/data" "$book/data"

cd "$book"
exec "$root/build/src/boardbook"
