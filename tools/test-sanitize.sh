#!/bin/sh
# The checked builds. First the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/), then the fuzz targets built with clang and
# libFuzzer (build-fuzz/), each run for a bounded time. Any sanitizer report fails the run.
# FUZZ_SECONDS sets how long each fuzz target runs (default 60).
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DVANTREL_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_lookup fuzz_export vantrel-term-dump
mkdir -p build-fuzz/artifacts build-fuzz/corpus/fuzz_export
# Seed the export fuzzer with real entries (fields split at U+FFFF, in UTF-16), so it starts
# from text that code page 932 holds and mutates from there.
if [ -z "$(ls -A build-fuzz/corpus/fuzz_export)" ]; then
    build-fuzz/vantrel-term-dump | head -40 | while IFS= read -r line; do
        n=$((${n:-0} + 1))
        printf '%s' "$line" | cut -f2-5 | sed 's/\t/\xef\xbf\xbf/g' |
            iconv -f UTF-8 -t UTF-16LE >"build-fuzz/corpus/fuzz_export/seed-$n"
    done
fi
for target in fuzz_lookup fuzz_export; do
    corpus=build-fuzz/corpus/$target
    log=build-fuzz/$target.log
    mkdir -p "$corpus"
    echo "Fuzzing $target for ${fuzz_seconds}s"
    if ! "build-fuzz/tests/fuzz/$target" -max_total_time="$fuzz_seconds" -max_len=4096 \
        -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        tail -40 "$log"
        echo "$target found a fault; the input is in build-fuzz/artifacts/"
        exit 1
    fi
    grep -E "stat::number_of_executed_units|Done" "$log" || true
done
echo "Sanitized tests and fuzzing passed."
