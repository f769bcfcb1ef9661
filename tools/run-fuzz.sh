#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for SECONDS (default 30), several at
# once, from a copy of its committed seed corpus. Fails when any target reports a crash, a leak, a
# sanitizer finding or a time-out; the reproducing input is kept in build-fuzz/findings/<reader>/.
# Usage: bash tools/run-fuzz.sh [SECONDS] [READER...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
build=build-fuzz
cmake -S . -B "$build" -DLANTERNFLY_FUZZ=ON -DLANTERNFLY_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz
readers=("$@")
if [ "${#readers[@]}" -eq 0 ]; then
    for dir in fuzz/corpus/*/; do readers+=("$(basename "$dir")"); done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_one() {
    local reader="$1" seconds="$2" build="$3"
    local work="$build/fuzz-work/$reader" findings="$build/findings/$reader"
    rm -rf "$work"
    mkdir -p "$work" "$findings"
    if "$build/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$reader" >"$build/fuzz-$reader.log" 2>&1; then
        echo "fuzz_$reader: $(grep -E '^#[0-9]+.*DONE' "$build/fuzz-$reader.log" | tail -1)"
        rm -rf /dev/shm/lanternfly-fuzz-"$reader"-* "${TMPDIR:-/tmp}"/lanternfly-fuzz-"$reader"-*
    else
        echo "fuzz_$reader: FAILED (see $build/fuzz-$reader.log and $findings/)"
        grep -E 'ERROR|SUMMARY|Test unit written' "$build/fuzz-$reader.log" | head -5
        return 1
    fi
}
export -f run_one
jobs="${LANTERNFLY_FUZZ_JOBS:-$(( $(nproc) < ${#readers[@]} ? $(nproc) : ${#readers[@]} ))}"
printf '%s\n' "${readers[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
