#!/bin/bash
# Sets up, builds and runs the whole test suite: every test of build/ through ctest (the unit tests on
# the offscreen platform, the real-window tests under Xvfb), then the tests marked for the sanitizer
# build in build-asan/. Exits non-zero when anything fails.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

if ! bash "$root/scripts/setup.sh"; then
    echo "test: set-up or build failed" >&2
    exit 1
fi

status=0
(cd "$root/build" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$logs/main.log"
main=${PIPESTATUS[0]}
[ "$main" -eq 0 ] || status=1

sanitized=0
if cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOARDBOOK_SANITIZE=ON \
        >"$logs/asan-configure.log" 2>&1 \
    && cmake --build "$root/build-asan" -j "$jobs" --target boardbook_sanitized_tests; then
    (cd "$root/build-asan" && ctest -L sanitized --output-on-failure -j "$jobs") 2>&1 \
        | tee "$logs/asan.log"
    sanitized=${PIPESTATUS[0]}
else
    cat "$logs/asan-configure.log"
    echo "test: the sanitizer build failed" >&2
    sanitized=1
fi
[ "$sanitized" -eq 0 ] || status=1

# One closing line for both runs, from ctest's own summaries.
count() {
    sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$1" | tail -1
}
read -r failedMain totalMain <<<"$(count "$logs/main.log")" || true
read -r failedAsan totalAsan <<<"$( [ -f "$logs/asan.log" ] && count "$logs/asan.log")" || true
failed=$(( ${failedMain:-0} + ${failedAsan:-0} ))
total=$(( ${totalMain:-0} + ${totalAsan:-0} ))
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
fi
echo "test: main suite exit code $main, sanitizer suite exit code $sanitized"
echo "$(( total - failed < 0 ? 0 : total - failed )) passed, $failed failed"
exit "$status"
