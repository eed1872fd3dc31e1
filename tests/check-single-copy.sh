#!/bin/sh
# One running copy per session, over a real private session bus with the build tree's service
# folder, on Xvfb with openbox:
#   1. a first copy; later starts with a term, a term that is no headword and none hand their
#      request over and end at once; the first window shows the term, or the not-found message
#      over it, and stays the only main window;
#   2. a term handed in while the index window, the search dialog or a message box is up;
#   3. --selection with PRIMARY set by xclip;
#   4. the bus starting the program from its service file for a call when nothing runs, then a
#      burst of calls and a term of 4 MiB against it;
#   4b. two starts at the same moment, both before either is on the bus;
#   5. no bus, a bus that refuses and one that accepts and never answers: the program starts as a
#      copy of its own, in bounded time.
# The term on show is read from the main window's headword field as a user selects it (a double
# click, which only works while the window takes input, then PRIMARY read back with xclip).
#
# Usage: check-single-copy.sh PROGRAM SERVICE-DIR
# Exit status 0: passed; 77: skipped (tools missing, never under CI); anything else: failed.
set -u

program=$1
services=$(cd "$2" && pwd) || exit 1
here=$(cd "$(dirname "$0")" && pwd)

. "$here/harness.sh"
harness_limit 400 sh "$0" "$@"
harness_init singlecopy
scratch=$HARNESS_SCRATCH

# Every process the test starts carries a mark, those the bus starts on demand too, so all of them
# are found and stopped, and nothing else is touched.
harness_mark VANTREL_SINGLE_COPY_TEST
stop_marked() {
    if [ -n "${DISPLAY:-}" ]; then
        harness_say "windows at the end: $(wmctrl -l 2>/dev/null | cut -d' ' -f5- | tr '\n' '|')"
        harness_say "active window: $(xdotool getactivewindow getwindowname 2>/dev/null); focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)"
    fi
    harness_stop_marked
}
HARNESS_EXIT_HOOK=stop_marked
# The copies of the program that run now.
copies() {
    for pid in $(harness_marked); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = vantrel ] && echo "$pid"
    done
}

harness_require Xvfb openbox wmctrl xdotool xclip dbus-daemon gdbus
if ! /usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null; then
    harness_skip "python3-gi is not installed (the burst's client)"
fi
[ -x "$program" ] || harness_fatal "no program at $program"
[ -f "$services/jp.vantrel.Yougo.service" ] || harness_fatal "no service file in $services"

mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_CACHE_HOME="$scratch/home/.cache" XDG_DATA_HOME="$scratch/home/.local/share"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
# glibc raises its mmap threshold each time a large block is freed, so that after the first huge
# terms such blocks come from the heap and stay resident, a few MiB more or less by chance. A fixed
# threshold returns every large block when it is freed, so what the bursts below measure is the
# program's own memory. The bus passes its environment on to the copy it activates.
export MALLOC_MMAP_THRESHOLD_=131072
unset WAYLAND_DISPLAY DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN

harness_start_xvfb 1280x1024 || harness_fatal "no X server"
harness_start_openbox || harness_fatal "no window manager"
# Started after the display, so that a program it starts on demand reaches the display.
harness_start_bus "$scratch/run/bus" "$services" || harness_fatal "no session bus"

windows_titled() {
    wmctrl -l 2>/dev/null | {
        n=0
        while read -r _id _desk _host title; do [ "$title" = "$1" ] && n=$((n + 1)); done
        echo "$n"
    }
}
shown() { [ "$(windows_titled "$1")" -eq "$2" ]; }
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# The headword field's text, selected by a double click on it; the sentinel when the click
# selected nothing (the window takes no input).
main=
headword() {
    # xclip stays to serve the selection: not on the output that $(headword) waits to close.
    printf 'nothing selected' | xclip -selection primary >/dev/null 2>&1
    xdotool mousemove --window "$main" 60 45 click --repeat 2 --delay 60 1 >/dev/null 2>&1
    sleep 0.2
    xclip -o -selection primary 2>/dev/null
}
shows() { [ "$(headword)" = "$1" ]; }
# Answers the message box (a window titled as the main window, other than it) with Return.
answer_message() {
    wmctrl -l 2>/dev/null | while read -r id _desk _host title; do
        [ "$title" = "Vantrel用語" ] && [ "$(printf '%d' "$id")" != "$main" ] && echo "$id"
    done | while read -r box; do
        xdotool windowactivate --sync "$box" key Return >/dev/null 2>&1
    done
    harness_wait 50 shown "Vantrel用語" 1 || harness_fatal "the message box did not close"
}
expect_shown() {
    harness_wait 50 shows "$1" || harness_fatal "$2: the main window shows \"$(headword)\", not $1"
}

# Runs a later start, which must end with status 0 within 5 seconds.
later() {
    start=$(date +%s%N)
    timeout 5 "$program" "$@" </dev/null >"$scratch/later.log" 2>&1
    status=$?
    [ "$status" -eq 0 ] || {
        cat "$scratch/later.log"
        harness_fatal "vantrel $* ended with status $status"
    }
    harness_say "vantrel $*: handed over in $(ms_since "$start") ms"
}

# 1. A first copy, and later starts.
"$program" </dev/null >"$scratch/first.log" 2>&1 &
first=$!
harness_wait 150 shown "Vantrel用語" 1 || harness_fatal "the first copy's main window did not come up"
main=$(harness_window_id "Vantrel用語")
harness_wait 50 gdbus call --session --dest jp.vantrel.Yougo --object-path /jp/vantrel/Yougo \
    --method org.freedesktop.DBus.Peer.Ping || harness_fatal "the first copy is not on the bus"

later SCSI
expect_shown SCSI "vantrel SCSI"
later ＸＹＺ
harness_wait 50 shown "Vantrel用語" 2 || harness_fatal "vantrel ＸＹＺ: no not-found message"
answer_message
expect_shown SCSI "after the not-found message"
later
sleep 0.5
[ "$(windows_titled "Vantrel用語")" -eq 1 ] || harness_fatal "vantrel: a second main window"
[ "$(copies)" = "$first" ] || harness_fatal "copies running after three starts: $(copies)"

# 2. The hand-over while a finding window or a message box is up.
for state in index search message; do
    later CAD
    expect_shown CAD "$state: vantrel CAD"
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    case $state in
    index)
        harness_keys ctrl+l
        harness_wait 50 shown 索引 1 || harness_fatal "the index window did not open"
        ;;
    search)
        harness_keys ctrl+a
        harness_wait 50 shown 語句検索 1 || harness_fatal "the search dialog did not open"
        ;;
    message)
        later ＸＹＺ
        harness_wait 50 shown "Vantrel用語" 2 || harness_fatal "no not-found message"
        ;;
    esac
    later SCSI
    case $state in
    index)
        # A hit hides the index window and enables the main window.
        harness_wait 50 shown 索引 0 || harness_fatal "index: the index window is still shown"
        ;;
    search)
        # A hit leaves the search dialog open, beside the enabled main window.
        shown 語句検索 1 || harness_fatal "search: the search dialog went"
        ;;
    message)
        # The term waits for the message box: still up, and only one.
        sleep 0.5
        shown "Vantrel用語" 2 || harness_fatal "message: the message box went, or a second came"
        answer_message
        ;;
    esac
    expect_shown SCSI "$state: vantrel SCSI"
    harness_say "$state: the term handed in is on show, the main window takes input"
done

# 3. The selected text, trimmed.
later CAD
expect_shown CAD "before --selection"
printf '  SCSI \n' | xclip -selection primary >/dev/null 2>&1
later --selection
expect_shown SCSI "vantrel --selection"

harness_stop "$first"

# 4. The bus starts the program for a call when none runs.
start=$(date +%s%N)
gdbus call --session --timeout 20 --dest jp.vantrel.Yougo --object-path /jp/vantrel/Yougo \
    --method org.freedesktop.Application.ActivateAction show-term "[<'SCSI'>]" "{}" \
    >/dev/null || harness_fatal "the bus did not start the program for ActivateAction"
harness_wait 150 shown "Vantrel用語" 1 || harness_fatal "the activated copy's window did not come up"
harness_say "activated from the service file in $(ms_since "$start") ms"
main=$(harness_window_id "Vantrel用語")
expect_shown SCSI "the activated copy"
activated=$(copies)
[ -n "$activated" ] || harness_fatal "no activated copy runs"
harness_say "activated copy: $activated"

# A burst and a huge term; the memory stays flat and the copy keeps answering.
rss() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$activated/status"; }
burst() {
    report=$(/usr/bin/python3 "$here/bus-requests.py" 2000) || harness_fatal "the burst failed"
    harness_say "burst: $report"
    # 2000 hits and the huge term answered, the 20 malformed calls refused.
    [ "$report" = "answered 2001 refused 20 unanswered 0 failed 0" ] ||
        harness_fatal "the burst was not answered call by call: $report"
    # The 4 MiB term is a miss: its message, over the window.
    harness_wait 100 shown "Vantrel用語" 2 || harness_fatal "no not-found message for the huge term"
    answer_message
}
# The first bursts leave what the program keeps for good (caches, the bus's buffers); from then on
# the memory stays where it is.
burst
burst
before=$(rss)
burst
burst
burst
after=$(rss)
harness_say "resident memory: $before kB after two bursts, $after kB after five"
# In a checked build AddressSanitizer keeps freed blocks in quarantine (up to 256 MiB), among them
# the 4 MiB terms, so the resident memory grows with the calls whatever the program keeps; there
# the plain build's run of this test is the one that checks it.
if readelf -d "$program" 2>/dev/null | grep -q libasan; then
    harness_say "checked build: the resident memory is not compared"
else
    [ $((after - before)) -lt 4096 ] || harness_fatal "memory grew by $((after - before)) kB"
fi
expect_shown SCSI "after the bursts"
[ "$(copies)" = "$activated" ] || harness_fatal "copies running after the bursts: $(copies)"
harness_stop "$activated"

# 4b. Two starts at the same moment, both before either is on the bus: both find no copy running
# and open a window; the one that then finds the name taken hands its term over and ends.
"$program" SCSI </dev/null >"$scratch/race-1.log" 2>&1 &
race_one=$!
"$program" CAD </dev/null >"$scratch/race-2.log" 2>&1 &
race_two=$!
one_left() { [ "$(copies | wc -l)" -eq 1 ] && shown "Vantrel用語" 1; }
harness_wait 150 one_left || harness_fatal "two starts at once: copies $(copies), $(windows_titled "Vantrel用語") main windows"
winner=$(copies)
if [ "$winner" = "$race_one" ]; then loser=$race_two; else loser=$race_one; fi
wait "$loser"
status=$?
[ "$status" -eq 0 ] || harness_fatal "two starts at once: the copy that handed over ended with $status"
main=$(harness_window_id "Vantrel用語")
term=$(headword)
[ "$term" = SCSI ] || [ "$term" = CAD ] || harness_fatal "two starts at once: the window shows \"$term\""
sleep 0.5
one_left || harness_fatal "two starts at once: a second copy or window came later"
harness_say "two starts at once: one copy ($winner) and one window left, showing $term"
harness_stop "$winner"
harness_wait 50 shown "Vantrel用語" 0

# 5. Where the bus is missing, refuses or never answers, the program starts as its own copy.
startup_ms() { # ADDRESS: the time to the main window, in ms
    start=$(date +%s%N)
    DBUS_SESSION_BUS_ADDRESS=$1 "$program" SCSI </dev/null >"$scratch/own.log" 2>&1 &
    pid=$!
    harness_wait 300 shown "Vantrel用語" 1 || harness_fatal "no window with the bus at $1"
    ms_since "$start"
    harness_stop "$pid"
    harness_wait 50 shown "Vantrel用語" 0
}
/usr/bin/python3 "$here/fake-bus.py" refuse "$scratch/refusing" &
harness_track $!
/usr/bin/python3 "$here/fake-bus.py" stall "$scratch/stalled" &
harness_track $!
harness_wait 50 test -S "$scratch/refusing" -a -S "$scratch/stalled" ||
    harness_fatal "the fake buses did not start"
best=
for bus in missing refusing stalled; do
    address="unix:path=$scratch/$bus"
    # The better of two starts, against a busy machine.
    first_try=$(startup_ms "$address")
    second_try=$(startup_ms "$address")
    ms=$((first_try < second_try ? first_try : second_try))
    harness_say "$bus bus: main window after $ms ms"
    [ -n "$best" ] || best=$ms
    [ "$ms" -lt $((best + 1000)) ] ||
        harness_fatal "$bus bus: start-up took $ms ms, against $best ms with no bus"
done
harness_say "PASS"
