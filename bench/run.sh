#!/bin/sh
# `make bench`: builds the program's benchmarks in release mode in build-release/, runs them and
# prints one table. Each figure is a median over repeated runs; a figure with a baseline was
# measured alternately with it (A B A B) in the same run, and its ratio is median A / median B.
# BENCH_RUNS sets the number of alternated runs of each process (default 30, at least 20).
set -eu
cd "$(dirname "$0")/.."
build=build-release
bin=$build/bench
runs=${BENCH_RUNS:-30}
log=$build/bench.log
mkdir -p $build
: >"$log"

step() { printf '%s\n' "$*" >&2; }
fail() {
    step "bench: $* (the log is in $log):"
    tail -n 20 "$log" >&2
    exit 1
}

step "Building in $build (Release)..."
cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCHMARKS=ON -DBUILD_TESTING=OFF >>"$log" 2>&1 || fail "configuring failed"
cmake --build $build -j "$(nproc)" --target benchmarks >>"$log" 2>&1 || fail "building failed"

. tests/harness.sh
harness_init bench
rows=$HARNESS_SCRATCH/rows

# row FIGURE VALUE UNIT FORMAT BASELINE MAX: a figure against a ratio target when BASELINE is
# given, otherwise against an absolute one (VALUE < MAX).
row() {
    awk -v f="$1" -v v="$2" -v u="$3" -v fmt="$4" -v b="$5" -v max="$6" 'BEGIN {
        value = sprintf(fmt " %s", v, u)
        if (b != "") {
            r = v / b
            printf "%s|%s|%s|%.2f|ratio <= %s|%s\n", f, value, sprintf(fmt " %s", b, u), r, max,
                   r <= max ? "met" : "MISSED"
        } else {
            printf "%s|%s|||< %s %s|%s\n", f, value, max, u, v < max ? "met" : "MISSED"
        }
    }' >>"$rows"
}

# alternate PLATFORM A... -- B...: the driver's medians, as "NAME A B" lines
alternate() {
    platform=$1
    shift
    QT_QPA_PLATFORM=$platform $bin/bench_alternate "$runs" "$@" 2>>"$log" || fail "a probe failed"
}
field() { printf '%s\n' "$1" | awk -v n="$2" -v i="$3" '$1 == n { print $i }'; }

processes() { # PLATFORM NAME: start-up and index window on one platform
    step "Start-up, $2: $runs alternated runs each..."
    out=$(alternate "$1" $bin/bench_startup_probe -- $bin/bench_startup_baseline)
    row "Start-up to first paint, wall, $2" "$(field "$out" wall_ms 2)" ms %.1f \
        "$(field "$out" wall_ms 3)" 1.15
    row "Start-up to first paint, peak RSS, $2" "$(field "$out" rss_mib 2)" MiB %.1f \
        "$(field "$out" rss_mib 3)" 1.15
    step "Index window, $2: $runs alternated runs each..."
    out=$(alternate "$1" $bin/bench_index_probe index -- $bin/bench_index_probe list)
    row "Index window first show to paint, $2" "$(field "$out" printed 2)" ms %.1f \
        "$(field "$out" printed 3)" 1.25
}

processes offscreen offscreen

# Under a real X server too, when Xvfb is there.
if command -v Xvfb >/dev/null 2>&1; then
    harness_start_xvfb 1280x1024 >>"$log" || fail "Xvfb did not start"
    processes xcb "Xvfb"
    harness_stop "$HARNESS_XVFB_PID"
else
    step "No Xvfb: the figures under an X server are left out."
fi

# The hand-over: `vantrel TERM` to the term on show in the running program, over a private
# session bus, offscreen (the later start touches no window system).
if command -v dbus-daemon >/dev/null 2>&1; then
    step "Hand-over: $runs runs..."
    mkdir -p "$HARNESS_SCRATCH/run"
    chmod 700 "$HARNESS_SCRATCH/run"
    harness_start_bus "$HARNESS_SCRATCH/run/bus" >>"$log" || fail "the session bus did not start"
    out=$(QT_QPA_PLATFORM=offscreen $bin/bench_handover "$build/vantrel" "$runs" 2>>"$log") ||
        fail "the hand-over failed"
    row "Hand-over, vantrel TERM to the term on show" "$(field "$out" handover_ms 2)" ms %.1f "" 100
    step "Start-up as a first copy on the bus, offscreen: $runs alternated runs each..."
    out=$(alternate offscreen $bin/bench_startup_bus_probe -- $bin/bench_startup_baseline)
    row "Start-up to first paint as a first copy on the bus, wall, offscreen" \
        "$(field "$out" wall_ms 2)" ms %.1f "$(field "$out" wall_ms 3)" 1.15
    # Under an X server Qt's own accessibility bridge connects to the session bus while the
    # application object is made, as on any desktop, so there the baseline pays for the bus's
    # client library too; offscreen it does not, and the first copy pays for it alone.
    if command -v Xvfb >/dev/null 2>&1; then
        step "Start-up as a first copy on the bus, Xvfb: $runs alternated runs each..."
        harness_start_xvfb 1280x1024 >>"$log" || fail "Xvfb did not start"
        out=$(alternate xcb $bin/bench_startup_bus_probe -- $bin/bench_startup_baseline)
        row "Start-up to first paint as a first copy on the bus, wall, Xvfb" \
            "$(field "$out" wall_ms 2)" ms %.1f "$(field "$out" wall_ms 3)" 1.15
        harness_stop "$HARNESS_XVFB_PID"
    fi
    # The search service, started by a bus of its own from the build tree's service file; it
    # stays for the whole run (the runs are far closer together than its idle time).
    step "Search service: 1000 queries of each kind..."
    harness_start_bus "$HARNESS_SCRATCH/run/search-bus" "$PWD/$build/packaging/dbus-1/services" \
        >>"$log" || fail "the search service's bus did not start"
    out=$(QT_QPA_PLATFORM=offscreen $bin/bench_search 1000 2>>"$log") || fail "the search bench failed"
    row "Search service, GetInitialResultSet(['scs']) round trip" "$(field "$out" gnome_ms 2)" ms \
        %.3f "" 5
    row "Search service, KRunner Match(\"scs\") round trip" "$(field "$out" krunner_ms 2)" ms \
        %.3f "" 5
else
    step "No dbus-daemon: the hand-over and the search service are left out."
fi

# gbench BINARY: Google Benchmark's medians over repetitions, as "NAME NANOSECONDS" lines
gbench() {
    QT_QPA_PLATFORM=offscreen "$@" --benchmark_repetitions=15 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>>"$log" | awk -F, '$1 ~ /_median"$/ {
            name = $1; gsub(/"|_median/, "", name)
            scale = $5 == "us" ? 1e3 : $5 == "ms" ? 1e6 : $5 == "s" ? 1e9 : 1
            print name, $3 * scale
        }' || fail "$1 failed"
}

step "Lookups..."
out=$(gbench $bin/bench_lookup)
for name in findByLabel/hit findByLabel/miss findByHeadword/hit findByHeadword/miss; do
    row "$name, per lookup (447 texts in turn)" "$(field "$out" $name 2)" ns %.1f "" 100
done

step "Export..."
out=$(gbench $bin/bench_export)
row "Export of SIMM to tmpfs, per export" "$(awk -v ns="$(field "$out" exportSimm 2)" \
    'BEGIN { print ns / 1e6 }')" ms %.3f "" 0.5

step "Search box..."
out=$(gbench $bin/bench_paste)
row "Paste of 10,000,000 characters into the search box, until idle" "$(awk \
    -v ns="$(field "$out" pasteTenMillion 2)" 'BEGIN { print ns / 1e6 }')" ms %.1f "" 1000

# One table, its columns padded to line up.
printf '%s\n' "Figure|Median|Baseline|Ratio|Target|Result" | cat - "$rows" | awk -F'|' '
    { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END {
        for (r = 1; r <= NR; r++) {
            line = "|"
            for (i = 1; i <= 6; i++) line = line sprintf(" %-" w[i] "s |", cell[r, i])
            print line
            if (r == 1) {
                line = "|"
                for (i = 1; i <= 6; i++) { d = ""; for (k = 0; k < w[i]; k++) d = d "-"; line = line "-" d "-|" }
                print line
            }
        }
    }'
