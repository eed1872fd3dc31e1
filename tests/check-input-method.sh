#!/bin/bash
# Types search terms through a real Japanese input method, as a user does: fcitx5 with the mozc
# engine on a private X server and a private session bus, keys sent through XTEST.
#   1. "kyasshumemori", F7 (full-width katakana), Enter: 検索 must find キャッシュメモリ.
#   2. "ky", Esc (a composition begun and cancelled): the term on show must be gone.
#   3. "pcm", F9 (full-width letters), "ongen", Space (kanji), Enter: 検索 must find PCM音源,
#      which only works when the search box turns the full-width letters into ASCII.
# What the main window shows is read back through the program's own save command (Ctrl+S and the
# real file dialog, keeping the headword it proposes as the file name), as code page 932 text.
#
# mozc's server refuses to run as root, so when started by root the test runs the bus, fcitx5,
# mozc and the program as the unprivileged user nobody, in a scratch home of its own. Everything
# it starts is stopped again, also on failure or when its time runs out.
#
# Usage: check-input-method.sh PROGRAM
# Exit status 0: passed; 77: skipped (tools missing, never under CI); anything else: failed.

set -u

program=$1

. "$(dirname "$0")/harness.sh"
# The whole run is bounded: after 150 s timeout sends TERM, and the trap below stops everything.
# (The ctest TIMEOUT is larger.)
harness_limit 150 bash "$0" "$@"

# The user must be able to read what is made for it, whatever the caller's umask.
umask 022
scratch=
program_pid=

say() { printf '%s\n' "$*"; }

# Every process that the test starts carries this variable, mozc's server (which fcitx5 starts) too,
# so they can all be found and stopped, and nothing else is touched.
marker=

our_processes() {
    [ -n "$marker" ] || return 0
    grep -lzxF "$marker" /proc/[0-9]*/environ 2>/dev/null | sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p'
}

stop_everything() {
    local pids pid i started=
    pids=$(our_processes)
    for pid in $pids; do started="$started /proc/$pid"; done
    [ -n "$pids" ] && kill $pids 2>/dev/null
    for i in $(seq 50); do
        pids=$(our_processes)
        [ -z "$pids" ] && break
        sleep 0.1
    done
    [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
    # Their parent may be gone already: wait until the system has reaped them as well.
    for i in $(seq 30); do
        gone=yes
        for pid in $started; do [ -e "$pid" ] && gone=no; done
        [ "$gone" = yes ] && break
        sleep 0.1
    done
}

show_logs() {
    local log
    for log in fcitx5.log vantrel.log dbus.log; do
        if [ -s "$scratch/$log" ]; then
            say "--- $log (last lines)"
            tail -n 20 "$scratch/$log"
        fi
    done
}

fail() {
    say "FAIL: $*"
    local w
    if [ -n "$program_pid" ]; then
        for w in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
            say "window on screen: $(xdotool getwindowname "$w" 2>/dev/null)"
        done
    fi
    [ -n "$scratch" ] && show_logs
    stop_everything
    exit 1
}

skip() {
    harness_is_ci && fail "CI must run this test: $*"
    harness_skip "$*"
}

# The scratch folder: the program's copy (the build tree may not be readable by the user), the
# user's home with the input method's configuration, the bus socket and the saved files.
harness_init im
scratch=$HARNESS_SCRATCH
HARNESS_EXIT_HOOK=stop_everything
trap 'fail "time limit reached"' TERM
trap 'fail "interrupted"' INT

# Polls a command until it succeeds, for at most the given number of seconds.
wait_for() {
    local what=$1 seconds=$2
    shift 2
    harness_wait $((seconds * 10)) "$@" || fail "timed out after $seconds s waiting for $what"
}

for tool in Xvfb dbus-daemon fcitx5 fcitx5-remote xdotool iconv setpriv; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x /usr/lib/mozc/mozc_server ] || skip "fcitx5-mozc is not installed"
[ -x "$program" ] || fail "no program at $program"

# The unprivileged user, and the command prefix that runs a command as that user.
if [ "$(id -u)" -eq 0 ]; then
    getent passwd nobody >/dev/null || fail "no user nobody to run the input method as"
    user=nobody
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --init-groups)
else
    user=$(id -un)
    as_user=()
fi

marker="VANTREL_IM_TEST=$scratch"
chmod 755 "$scratch"
mkdir -p "$scratch/bin" "$scratch/home/.config/fcitx5" "$scratch/run" "$scratch/out"
cp "$program" "$scratch/bin/vantrel" && chmod 755 "$scratch/bin/vantrel" || fail "cannot copy $program"

# One group with the US keyboard and mozc: Ctrl+Space switches between them, no setup needed.
cat >"$scratch/home/.config/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF

# A session bus of the test's own: no service directories, so nothing is started on demand.
harness_bus_config "$scratch/bus.conf" "$scratch/run/bus"
chown -R "$user" "$scratch/home" "$scratch/run" "$scratch/out"
chmod 700 "$scratch/run"

harness_start_xvfb 1024x768 || fail "no X server"
export LC_ALL=C.UTF-8

# Runs a command as the user, with nothing of the caller's environment but the test's own.
user_env=(env -i "$marker" PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY"
    HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_CACHE_HOME="$scratch/home/.cache"
    XDG_RUNTIME_DIR="$scratch/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/run/bus")
run_as_user() { (cd "$scratch/home" && exec "${as_user[@]}" "${user_env[@]}" "$@"); }

run_as_user dbus-daemon --config-file="$scratch/bus.conf" --nofork --nopidfile \
    </dev/null >"$scratch/dbus.log" 2>&1 &
wait_for "the session bus" 20 test -S "$scratch/run/bus"

run_as_user fcitx5 --disable all --enable dbus,dbusfrontend,xcb,classicui,keyboard,mozc \
    </dev/null >"$scratch/fcitx5.log" 2>&1 &
wait_for "fcitx5 on the session bus" 30 run_as_user fcitx5-remote

# Started without a function or pipe in between, so that $! is the program itself, whose windows
# are then found by their process id.
# Its working folder is where the file dialog opens, so a name alone saves there.
(cd "$scratch/out" && exec "${as_user[@]}" "${user_env[@]}" QT_IM_MODULE=fcitx \
    QT_QPA_PLATFORM=xcb "$scratch/bin/vantrel" </dev/null >"$scratch/vantrel.log" 2>&1) &
program_pid=$!

# The visible top-level window of the program with this title. xdotool's own name search does not
# match Japanese titles, so compare the names it reports.
window_titled() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
            printf '%s\n' "$w"
            return 0
        fi
    done
    return 1
}
# A visible window of the program other than the main window and the search dialog.
other_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        if [ "$w" != "$main" ] && [ "$w" != "$dialog" ]; then
            printf '%s\n' "$w"
            return 0
        fi
    done
    return 1
}
input_method_is() { [ "$(run_as_user fcitx5-remote -n 2>/dev/null)" = "$1" ]; }
file_complete() { [ "$(tr -cd '\n' <"$1" 2>/dev/null | wc -c)" -eq 6 ]; }

keys() { xdotool key --delay 100 "$@"; }
# Gives the window the keyboard focus and waits until it has it (at most 10 s, as every X call).
focus() { xdotool windowfocus --sync "$1" || fail "the window $1 did not take the keyboard focus"; }
type_text() { xdotool type --delay 100 "$1"; }

wait_for "the main window" 30 window_titled "Vantrel用語"
main=$(window_titled "Vantrel用語")
dialog=
focus "$main"

# Opens the search dialog with Ctrl+A; its search box has the focus.
keys ctrl+a
wait_for "the search dialog" 20 window_titled "語句検索"
dialog=$(window_titled "語句検索")
focus "$dialog"

# Switches the input method on or off for the focused window (Ctrl+Space) and waits until it is.
switch_input_method() {
    local want=$1
    input_method_is "$want" && return 0
    keys ctrl+space
    wait_for "the input method $want" 20 input_method_is "$want"
}

# Saves what the main window shows through Ctrl+S and the file dialog, which opens in the folder
# out/ and proposes the headword on show as the file name. With no name given the proposal is
# kept, so the file's name shows the headword as well; otherwise the name is typed over it.
save_as() {
    local name=$1 saving
    # Ctrl+S is pressed once, when the main window is ready for it: it has the X keyboard focus
    # (focus waits until the server says so) and the input method is off. The keys before it
    # (a search's Tab and Space) reach the program through the input method in the order they
    # were pressed, Ctrl+S after them, so it comes after the hit that enables the main window
    # again. A Ctrl+S that reached the focused main window and brought no dialog was dropped by
    # the program; should the focus have moved away meanwhile, the failure says where to.
    focus "$main"
    keys ctrl+s
    if ! harness_wait 200 other_window; then
        local focused
        focused=$(xdotool getwindowfocus 2>/dev/null)
        [ "$focused" = "$main" ] || fail "no save dialog came, and the keyboard focus went from" \
            "the main window to $focused ($(xdotool getwindowname "$focused" 2>/dev/null))"
        fail "Ctrl+S reached the main window, which had the keyboard focus, and no save dialog" \
            "came: the program dropped the key"
    fi
    saving=$(other_window) || fail "the save dialog went away at once"
    # A miss shows the not-found message box, titled like the main window, before anything else.
    if [ "$(xdotool getwindowname "$saving")" = "Vantrel用語" ]; then
        fail "the search found nothing: the not-found message box came up"
    fi
    focus "$saving"
    [ -n "$name" ] && type_text "$name"
    keys Return
    wait_for "the save dialog to close" 30 window_gone "$saving"
}
window_gone() { ! xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -qx "$1"; }

# Presses 検索, the button after the search box, with the input method off.
press_search() {
    switch_input_method keyboard-us
    keys Tab space
}

# Line 4 of the saved file is the headword on show, line 5 its reading.
check_saved() {
    local file=$scratch/out/$1 headword=$2 reading=$3 text
    wait_for "the saved file $1" 20 file_complete "$file"
    text=$(iconv -f CP932 -t UTF-8 "$file" | tr -d '\r') || fail "$file is not code page 932"
    local shown_headword shown_reading
    shown_headword=$(printf '%s\n' "$text" | sed -n 4p)
    shown_reading=$(printf '%s\n' "$text" | sed -n 5p)
    say "shown: $shown_headword / $shown_reading"
    [ "$shown_headword" = "$headword" ] || fail "the main window shows '$shown_headword', not '$headword'"
    [ "$shown_reading" = "$reading" ] || fail "the reading shown is '$shown_reading', not '$reading'"
}

# 1. Romaji into hiragana, F7 to full-width katakana, Enter to commit.
switch_input_method mozc
type_text kyasshumemori
keys F7 Return
press_search
save_as ""
check_saved "キャッシュメモリ" "キャッシュメモリ" "CACHE MEMORY"

# 2. Back in the search box (Shift+Tab from 検索 selects its text, End keeps it), a composition
# that is started and then cancelled with Esc commits nothing, but it is typing all the same:
# the term on show must be gone.
focus "$dialog"
keys shift+Tab End
switch_input_method mozc
type_text ky
keys Escape
switch_input_method keyboard-us
save_as cancelled.txt # nothing on show, so no name is proposed
check_saved cancelled.txt "" ""

# 3. The box emptied, "pcm" turned into full-width letters with F9 and "ongen" into kanji.
focus "$dialog"
keys Home shift+End BackSpace
switch_input_method mozc
type_text pcm
keys F9
type_text ongen
keys space Return
press_search
save_as ""
check_saved "PCM音源" "PCM音源" "ピーシーエム音源"

say "PASS: the input method's typing empties the term on show, and what it commits is found"
stop_everything
exit 0
