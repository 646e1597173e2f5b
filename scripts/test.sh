#!/bin/bash
# Sets up, builds and runs the whole test suite: every test of build/ through ctest (the unit tests on
# the offscreen platform, the real-window tests under Xvfb), then the tests marked for the sanitizer
# build in build-asan/, then each fuzz target of fuzz/ for a minute in build-fuzz/. Exits non-zero when
# anything fails.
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

# Fuzzing: each libFuzzer target of fuzz/ (the book file, the annotation files) runs for a fixed time
# on its seed corpus under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang 14 in
# build-fuzz/. An input that crashes, hangs, allocates without bound or loses data fails the run and
# is kept in build-fuzz/crashes/ (add it to tests/data/ini/ once mended).
fuzzSeconds="${BOARDBOOK_FUZZ_SECONDS:-60}"
fuzzed=0
if cmake -S "$root/fuzz" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++-14 \
        >"$logs/fuzz-configure.log" 2>&1 \
    && cmake --build "$root/build-fuzz" -j "$jobs" --target fuzz_bookfile fuzz_annotationfile \
        >"$logs/fuzz-build.log" 2>&1; then
    mkdir -p "$root/build-fuzz/crashes"
    for target in bookfile annotationfile; do
        corpus="$(mktemp -d -p "$logs")"
        LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" QT_QPA_PLATFORM=offscreen \
            "$root/build-fuzz/fuzz_$target" -max_total_time="$fuzzSeconds" -timeout=10 \
            -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 \
            -artifact_prefix="$root/build-fuzz/crashes/$target-" "$corpus" \
            "$root/fuzz/corpus/$target" >"$logs/fuzz-$target.log" 2>&1
        result=$?
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/fuzz-$target.log")"
        if [ "$result" -eq 0 ]; then
            echo "test: fuzz_$target ran ${fuzzSeconds} s, ${runs:-0} inputs, no crash"
        else
            tail -n 60 "$logs/fuzz-$target.log"
            echo "test: fuzz_$target failed (exit code $result); the input is in build-fuzz/crashes/" >&2
            fuzzed=1
        fi
    done
else
    cat "$logs/fuzz-configure.log"
    tail -n 40 "$logs/fuzz-build.log"
    echo "test: the fuzz build failed" >&2
    fuzzed=1
fi
[ "$fuzzed" -eq 0 ] || status=1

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
echo "test: main suite exit code $main, sanitizer suite exit code $sanitized, fuzzing $fuzzed"
echo "$(( total - failed < 0 ? 0 : total - failed )) passed, $failed failed"
exit "$status"
