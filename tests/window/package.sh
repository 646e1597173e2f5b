#!/bin/bash
# The package test: builds the Debian package with CPack into a scratch folder, checks its control
# fields and contents, extracts it with dpkg-deb -x (it is never installed on this machine) and starts
# the extracted program through the extracted launcher on a copy of the extracted sample book, on a
# virtual 1920 x 1080 screen. Prints the package's size and the time from extracting to the first
# page on screen.
#     package.sh BOARDBOOK SAMPLEBOOK_FOLDER SCREENCHECK CPACK_CONFIG WITH_CHECKER(yes|no)
# Every failed check prints "FAIL: <check>: ..." and the test exits with 1.
script="${BASH_SOURCE[0]}"
# shellcheck source=tests/window/common.sh
source "$(dirname "$script")/common.sh"
config="$4"
withChecker="$5"

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate; do
    command -v "$tool" >/dev/null \
        || fail "tools: $tool is missing (scripts/setup.sh installs cmake, dpkg-dev and desktop-file-utils)"
done
[ -f "$config" ] || fail "package: $config is missing (configure the build folder first)"

# cpack first brings the build up to date; a build that fails shows in its log.
if ! cpack --config "$config" -B "$work/package" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    tail -n 20 "$work"/package/_CPack_Packages/*/DEB/PreinstallOutput.log 2>/dev/null
    fail "package: cpack failed"
fi
debs=("$work"/package/boardbook_*.deb)
[ -f "${debs[0]}" ] || { cat "$work/cpack.log"; fail "package: cpack wrote no boardbook_*.deb"; }
deb="${debs[0]}"
size=$(stat -c %s "$deb")
pass "cpack built $(basename "$deb") ($((size / 1024)) KiB)"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libpoppler-qt5 libqt5widgets5 libqt5gui5 libqt5core5a libstdc++6 libc6; do
    grep -q "\b$library" <<<"$depends" || fail "Depends from the linked libraries: no $library in: $depends"
done
pass "Depends lists the linked libraries: $depends"

contents="$(dpkg-deb -c "$deb" | awk '{ print $NF }')"
wanted=(./usr/bin/boardbook ./usr/bin/boardbook-open ./usr/share/applications/boardbook.desktop
    ./usr/share/icons/hicolor/256x256/apps/boardbook.png
    ./usr/share/boardbook/samplebook/data/data.ini ./usr/bin/boardbook-export)
[ "$withChecker" = yes ] && wanted+=(./usr/bin/boardbook-check)
for file in "${wanted[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "package contents: $file is missing"
done
if grep -q '/user/' <<<"$contents"; then
    fail "package contents: the sample book carries a user/ folder: $(grep '/user/' <<<"$contents" | head -1)"
fi
checker=""
[ "$withChecker" = yes ] && checker=" the book checker,"
pass "the package holds the program,$checker the lesson export, the launcher, the desktop entry, its icon and the sample book"

begin=$(date +%s%N)
dpkg-deb -x "$deb" "$work/root" || fail "extract: dpkg-deb -x failed"
root="$work/root"
desktop-file-validate "$root/usr/share/applications/boardbook.desktop" \
    || fail "desktop entry: desktop-file-validate finds errors (above)"
[ "$(identify -format '%w %h' "$root/usr/share/icons/hicolor/256x256/apps/boardbook.png")" = "256 256" ] \
    || fail "icon: boardbook.png is not 256 x 256"
pass "the desktop entry is valid and its icon is 256 x 256"

# A school's machine has no build tree: the programs look for libraries only where the system keeps them.
for program in "$root"/usr/bin/boardbook*; do
    [ "$(head -c 4 "$program")" = $'\x7fELF' ] || continue
    if readelf -d "$program" | grep -qE 'R(UN)?PATH'; then
        fail "installed programs: $(basename "$program") keeps a library path: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
    fi
done

# The launcher refuses a folder without a book and asks for a folder when given none.
message="$("$root/usr/bin/boardbook-open" "$work/package" 2>&1)" && fail "launcher: it started in a folder without a book"
grep -q "data/data.ini" <<<"$message" || fail "launcher: no clear message for a folder without a book: $message"
"$root/usr/bin/boardbook-open" >/dev/null 2>&1 && fail "launcher: it started without a folder"
pass "the launcher refuses a folder without a book and a call without a folder"

# The launcher copies the read-only sample book into an empty folder of the teacher's and opens it.
mkdir -p "$work/book"
start extracted "$root/usr/bin/boardbook-open" --sample "$work/book"
elapsed=$((($(date +%s%N) - begin) / 1000000))
[ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$root/usr/bin/boardbook")" ] \
    || fail "the extracted program runs: the process runs $(readlink -f "/proc/$pid/exe")"
pass "the extracted program shows the copied sample book's first page"
cmp -s "$root/usr/share/boardbook/samplebook/data/data.ini" "$work/book/data/data.ini" \
    || fail "launcher: the copied book's data.ini differs from the installed one"

xdotool mousemove "$EXIT_X" "$EXIT_Y" click 1 mousemove 5 5
ended 100 || { shoot closing; fail "exit button closes the extracted program: it still runs 10 s later"; }
[ "$code" -eq 0 ] || fail "clean exit of the extracted program: exit code $code"
pass "the extracted program closes with exit code 0"

password="$(sed -n 's/^documentPassword=//p' "$work/book/data/data.ini")"
if [ -n "$password" ] && grep -qF "$password" "$work"/program-*.log "$work/cpack.log"; then
    fail "password never shown: the book's password appears in the output"
fi
echo "figure: package $(basename "$deb"): $size bytes; extract and start to the first page: $elapsed ms" \
    "(the start-up pause of 3 s included)"
echo "package test passed"
