#!/bin/sh
# The program on a real X server under a real window manager (Xvfb and openbox, both started
# here on a free display), driven as a user does: XTEST keys through xdotool, window-manager
# actions through wmctrl and xdotool, state read back with xprop and xwininfo.
#
# usage: tst_desktop.sh PROGRAM [SHOT_DIR]
#   SHOT_DIR, when given, receives screenshots of the small-screen and scaled cases.
set -u

APP=$1
SHOTS=${2:-}
. "$(dirname "$0")/harness.sh"
# The whole run ends with a message before ctest's own limit (600 s) would end it silently.
harness_limit 540 sh "$0" "$@"
harness_require Xvfb openbox xdotool wmctrl xprop xwininfo xrandr
harness_init desktop
WORK=$HARNESS_SCRATCH
# Nothing of the user's session is used or written: no settings, no session bus.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
export XDG_RUNTIME_DIR="$WORK/run" DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY SESSION_MANAGER XDG_SESSION_TYPE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export QT_QPA_PLATFORM=xcb QT_AUTO_SCREEN_SCALE_FACTOR=0
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

APP_PID=
FAILURES=0
CASE=

stop_app() {
    harness_stop "$APP_PID"
    APP_PID=
}
stop_desktop() {
    stop_app
    harness_stop "$HARNESS_WM_PID" "$HARNESS_XVFB_PID"
}

fail() {
    echo "FAIL [$CASE]: $*"
    FAILURES=$((FAILURES + 1))
}

# Waits up to $1 tenths of a second for the command in the other arguments to succeed.
wait_for() { harness_wait "$@"; }

# Xvfb with one screen of the given size on a free display, then openbox on it. Without a
# desktop no case can run: the test ends at once.
start_desktop() {
    harness_start_xvfb "$1" || harness_fatal "[$CASE] no X server"
    harness_start_openbox || harness_fatal "[$CASE] no window manager"
    SCREEN_W=${1%x*}
    SCREEN_H=${1#*x}
}

window_id() { harness_window_id "$1"; }
shown() { [ -n "$(window_id "$1")" ]; }
gone() { [ -z "$(window_id "$1")" ]; }
# The active window's decimal id; nothing when no window is active.
active_id() {
    _active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$_active" ] && [ "$((_active))" -ne 0 ] && echo "$((_active))"
}
is_active() {
    id=$(window_id "$1")
    [ -n "$id" ] && [ "$(active_id)" = "$id" ]
}
minimised() {
    id=$(window_id "$1")
    [ -n "$id" ] && xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}
not_minimised() { shown "$1" && ! minimised "$1"; }
# One of the program's windows is active.
program_active() {
    _active=$(active_id) || return 1
    [ "$(xprop -id "$_active" _NET_WM_PID | sed -n 's/.*= *//p')" = "$APP_PID" ]
}
main_not_over_index() { ! { is_active "$MAIN" && shown "$INDEX"; }; }

MAIN="Vantrel用語"
INDEX="索引"
SEARCH="語句検索"

start_app() {
    env "$@" "$APP" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    harness_track "$APP_PID"
    # Two waits, each ended by the state it waits for. First the program's own start, which a
    # loaded machine slows down (ctest runs other tests beside this one, builds may run too):
    # until openbox lists its main window, or the program has ended. Then openbox's activation
    # of the listed window, which is openbox's work alone and comes at once.
    if ! wait_for 900 app_up || _harness_gone "$APP_PID"; then
        fail "the main window did not come up"
        describe_desktop
        return 1
    fi
    if ! wait_for 300 is_active "$MAIN"; then
        fail "the main window came up but was not made active"
        describe_desktop
        return 1
    fi
}
app_up() { shown "$MAIN" || _harness_gone "$APP_PID"; }

# What the desktop looks like, for a failure's message: the program, the windows, the active one,
# and the ends of the program's and openbox's output.
describe_desktop() {
    if _harness_gone "$APP_PID"; then echo "  the program has ended"; else echo "  the program runs"; fi
    echo "  windows: $(wmctrl -l 2>&1 | tr '\n' '|')"
    echo "  active: $(active_id) (main window: $(window_id "$MAIN"))"
    echo "  program output: $(tail -n 5 "$WORK/app.log" | tr '\n' '|')"
    echo "  openbox output: $(tail -n 20 "$WORK/openbox.log" | tr '\n' '|')"
}

# Keys as XTEST events, to the window that has the focus.
keys() { harness_keys "$@"; }

# Frame of a window as left top right bottom, from the client's place and the frame extents;
# nothing, and failure, when no such window is shown (xwininfo is never asked without an id, as
# it would then wait for a click).
frame_of() {
    id=$(window_id "$1")
    [ -n "$id" ] || return 1
    info=$(xwininfo -id "$id") || return 1
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p')
    w=$(echo "$info" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
    h=$(echo "$info" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
    set -- $(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    echo "$((x - ${1:-0})) $((y - ${3:-0})) $((x + w + ${2:-0})) $((y + h + ${4:-0}))"
}
check_on_screen() {
    if ! shown "$1"; then
        fail "$1 is not shown"
        return
    fi
    frame=$(frame_of "$1") || { fail "$1 went away while it was measured"; return; }
    set -- $frame "$1"
    if [ "$1" -lt 0 ] || [ "$2" -lt 0 ] || [ "$3" -gt "$SCREEN_W" ] || [ "$4" -gt "$SCREEN_H" ]; then
        fail "$5 is partly off the ${SCREEN_W}x${SCREEN_H} screen: frame $1,$2 to $3,$4"
    fi
}

# ---- the finding windows' frames -------------------------------------------------------------

frames() {
    CASE="frames"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    keys ctrl+a
    wait_for 50 is_active "$SEARCH" || fail "語句検索 did not come up active"
    keys Tab Tab Tab Return # 索引 hands over to the index window
    wait_for 50 is_active "$INDEX" || fail "索引 did not come up active"
    main=$(window_id "$MAIN")
    for title in "$INDEX" "$SEARCH"; do
        [ "$title" = "$SEARCH" ] && keys Tab Tab Return ctrl+a # ｷｬﾝｾﾙ, then the search dialog
        wait_for 50 is_active "$title" || fail "$title is not active"
        id=$(window_id "$title")
        [ -n "$id" ] || { fail "$title is not shown"; continue; }
        props=$(xprop -id "$id" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _MOTIF_WM_HINTS \
            _NET_WM_ALLOWED_ACTIONS)
        echo "$props" | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
            fail "$title is not a dialog: $props"
        transient=$(echo "$props" | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
        [ -n "$transient" ] && [ "$(printf '%d' "$transient")" = "$main" ] ||
            fail "$title is not transient for the main window: $props"
        # flags: functions and decorations; functions: move only; decorations: border, title.
        echo "$props" | grep -q '_MOTIF_WM_HINTS) = 0x3, 0x4, 0xa,' ||
            fail "$title asks for the wrong Motif hints: $props"
        echo "$props" | grep -q 'ACTION_MAXIMIZE' &&
            fail "$title may be maximised: $props"
    done
    stop_desktop
}

# ---- minimising a finding window, and getting it back -------------------------------------------

minimise_and_recover() {
    CASE="minimise $1"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    if [ "$1" = "$INDEX" ]; then keys ctrl+l; else keys ctrl+a; fi
    wait_for 50 is_active "$1" || { fail "$1 did not come up active"; stop_desktop; return; }
    xdotool windowminimize "$(window_id "$1")" || fail "$1 could not be minimised"
    wait_for 50 minimised "$1" || fail "$1 was not minimised"
    # The main window goes with it.
    wait_for 50 minimised "$MAIN" || fail "the main window stayed on screen alone"
    # Activating the main window, as a task bar or Alt+Tab does, brings both back, with the
    # finding window active.
    wmctrl -i -a "$(window_id "$MAIN")" || fail "the main window could not be activated"
    wait_for 50 not_minimised "$MAIN" || fail "the main window did not come back"
    wait_for 50 not_minimised "$1" || fail "$1 did not come back"
    wait_for 50 is_active "$1" || fail "$1 is not active after the main window was activated"
    # It takes keys: its ｷｬﾝｾﾙ / キャンセル (the focus is in the list / the search box).
    keys Tab Tab Return
    wait_for 50 gone "$1" || fail "$1 takes no keys after coming back"
    wait_for 50 is_active "$MAIN" || fail "the main window is not active after the cancel"
    stop_desktop
}

# ---- the search dialog stays above the main window -----------------------------------------------

stays_above() {
    CASE="stays above"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    keys ctrl+a
    wait_for 50 is_active "$SEARCH" || fail "語句検索 did not come up active"
    # A click on the main window, away from the dialog.
    set -- $(frame_of "$MAIN") 0 0 0 0
    xdotool mousemove $(($3 - 40)) $(($4 - 40)) click 1
    sleep 0.5
    wait_for 30 is_active "$SEARCH" || fail "a click on the main window took the focus"
    stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ,)
    main=$(window_id "$MAIN") search=$(window_id "$SEARCH")
    order=""
    for id in $stack; do
        case $(printf '%d' "$id") in
        "$main") order="${order}M" ;;
        "$search") order="${order}S" ;;
        esac
    done
    [ "$order" = MS ] || fail "the search dialog is not above the main window ($order)"
    stop_desktop
}

# ---- places on small and scaled screens -----------------------------------------------------------

placement() {
    CASE="placement $1 $2"
    start_desktop "$1"
    start_app QT_SCALE_FACTOR="$2" || { stop_desktop; return; }
    check_on_screen "$MAIN"
    keys ctrl+a
    wait_for 50 is_active "$SEARCH" || fail "語句検索 did not come up active"
    check_on_screen "$SEARCH"
    keys Tab Tab Tab Return # 索引
    wait_for 50 is_active "$INDEX" || fail "索引 did not come up active"
    check_on_screen "$INDEX"
    keys ctrl+a # the main window is disabled: nothing happens
    if [ -n "$SHOTS" ]; then
        mkdir -p "$SHOTS"
        import -window root "$SHOTS/desktop-$1-scale$2.png" 2>/dev/null
    fi
    # ｷｬﾝｾﾙ is reachable by keys and by the mouse.
    keys Tab Tab Return
    wait_for 50 gone "$INDEX" || fail "ｷｬﾝｾﾙ did not close the index window"
    stop_desktop
}

# ---- keyboard: the second menu row, and Enter on a button --------------------------------------

keyboard() {
    CASE="keyboard"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    keys ctrl+l
    wait_for 50 is_active "$INDEX" || fail "索引 did not come up active"
    # F10 highlights 数字; Left wraps to 漢字 on the second row, a command: 圧縮ソフト.
    # Then OK by Enter on the focused button shows it and hides the index window.
    keys F10 Left Return Tab Return
    wait_for 50 gone "$INDEX" || fail "漢字 and Enter on OK did not show a term"
    # Alt, then Right through the first row onto た行 of the second, Down opens it; its first
    # entry た selects ターミネータ; OK shows it.
    keys ctrl+l
    wait_for 50 is_active "$INDEX" || fail "索引 did not come up again"
    keys alt Right Right Right Right Right Right Right Right Right Down Return
    keys Tab Return
    wait_for 50 gone "$INDEX" || fail "た行 was not reachable by keys"
    stop_desktop
}

# ---- fast bursts of keys ----------------------------------------------------------------------------

# Checks that the program has a working active window: one of its windows is active, not the main
# window while a finding window holds it disabled, and keys reach it. Finding windows and message
# boxes are left by Alt+F4, which openbox turns into a close request; then the main window's
# shortcuts must work. Each state is waited for, up to 5 s: on a loaded machine the program takes
# a while to handle the burst, and openbox to make a window active once it lists it.
check_working() {
    for _ in 1 2 3 4 5; do
        sleep 0.5
        if ! wait_for 50 program_active; then
            fail "$1: no window of the program is active"
            break
        fi
        if is_active "$MAIN"; then
            # openbox lists a new window a moment before it makes it active.
            if shown "$INDEX" && ! wait_for 50 main_not_over_index; then
                fail "$1: the main window is active while the index window is shown"
                break
            fi
            is_active "$MAIN" && break
        fi
        keys alt+F4
    done
    wait_for 50 is_active "$MAIN" || fail "$1: the main window is not active in the end"
    keys ctrl+l
    wait_for 50 is_active "$INDEX" || { fail "$1: Ctrl+L does nothing"; return; }
    keys Tab Tab space
    wait_for 50 gone "$INDEX" || fail "$1: keys do not reach the index window"
    wait_for 50 is_active "$MAIN" || fail "$1: the main window is not active after ｷｬﾝｾﾙ"
    # A search dialog left open after a hit stays; close it for the next burst.
    while shown "$SEARCH"; do
        keys ctrl+a
        wait_for 50 is_active "$SEARCH" || { fail "$1: Ctrl+A does nothing"; return; }
        keys alt+F4
        wait_for 50 gone "$SEARCH" || { fail "$1: Alt+F4 leaves the search dialog"; return; }
    done
}

bursts() {
    CASE="bursts"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    # The reported burst first, then bursts of the same keys in orders given by the seeds.
    for round in 1 2 3 4; do
        xdotool key --delay 0 ctrl+l ctrl+a Tab space Down Escape
        check_working "round $round: ctrl+l ctrl+a Tab space Down Escape"
    done
    for seed in 1 2 3 4 5; do
        burst=$(awk -v seed="$seed" 'BEGIN {
            srand(seed); split("ctrl+l ctrl+a Tab space Down Escape", k, " ");
            for (i = 0; i < 12; i++) printf "%s ", k[int(rand() * 6) + 1] }')
        xdotool key --delay 0 $burst
        check_working "seed $seed: $burst"
    done
    stop_desktop
}

# ---- a finding window taken away by another X client ---------------------------------------------

# Brings the program into a state: "index" (the index window over the disabled main window),
# "search" (the search dialog likewise), "after_hit" (the search dialog open after a hit beside the
# enabled main window), "both" (after a hit, the index window opened from the main window).
enter_state() {
    case $1 in
    index)
        keys ctrl+l
        wait_for 50 is_active "$INDEX" || fail "索引 did not come up active"
        ;;
    search | after_hit | both)
        keys ctrl+a
        wait_for 50 is_active "$SEARCH" || fail "語句検索 did not come up active"
        [ "$1" = search ] && return
        keys p c Tab space # "PC", then 検索: a hit, and the dialog stays
        wait_for 50 is_active "$SEARCH" || fail "語句検索 went away after the hit"
        [ "$1" = after_hit ] && return
        wmctrl -i -a "$(window_id "$MAIN")"
        wait_for 50 is_active "$MAIN" || fail "the main window is not enabled after the hit"
        keys ctrl+l
        wait_for 50 is_active "$INDEX" || fail "索引 did not come up beside 語句検索"
        ;;
    esac
}

# `xdotool windowclose` destroys the X window, `windowunmap` withdraws it: the program did
# neither. The finding window acts as cancelled, and the program goes on working: one of its
# windows is active, and the main window is never left disabled with no finding window there.
taken_away() {
    CASE="$1 $2 in state $3"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    enter_state "$3"
    if id=$(window_id "$2") && [ -n "$id" ]; then
        xdotool "$1" "$id"
        wait_for 50 gone "$2" || fail "$2 is still listed after $1"
        check_working "$CASE"
    else
        fail "$2 is not shown"
    fi
    grep -q -i "abort\|segmentation" "$WORK/app.log" && fail "the program crashed: $(cat "$WORK/app.log")"
    stop_desktop
}

# ---- the main window taken away by another X client ------------------------------------------

# Whether the program has ended: gone, or a zombie not yet collected.
app_ended() {
    ! kill -0 "$APP_PID" 2>/dev/null && return 0
    case $(ps -o stat= -p "$APP_PID" 2>/dev/null) in Z*) return 0 ;; esac
    return 1
}

# The main window destroyed or unmapped by another client, alone ("main") or in one of the states
# of enter_state: the program has no window left to work in and ends as Exit ends it, with status
# 0, leaving no process and no window.
main_taken_away() {
    CASE="$1 of the main window in state $2"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    [ "$2" = main ] || enter_state "$2"
    xdotool "$1" "$(window_id "$MAIN")"
    if wait_for 100 app_ended; then
        wait "$APP_PID"
        status=$?
        # Collected here for its status: the harness is not to stop that process id at the end.
        HARNESS_PIDS=$(echo " $HARNESS_PIDS " | sed "s/ $APP_PID / /")
        APP_PID=
        [ "$status" -eq 0 ] || fail "the program ended with status $status"
    else
        fail "the program runs on without its main window"
    fi
    for title in "$MAIN" "$INDEX" "$SEARCH"; do
        gone "$title" || fail "$title is still shown"
    done
    grep -q -i "abort\|segmentation" "$WORK/app.log" && fail "the program crashed: $(cat "$WORK/app.log")"
    stop_desktop
}

# ---- the screen shrinks while the program runs -----------------------------------------------

fits_on_screen() {
    frame=$(frame_of "$1") || return 1
    set -- $frame
    [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -le "$SCREEN_W" ] && [ "$4" -le "$SCREEN_H" ]
}

screen_shrinks() {
    CASE="screen shrinks"
    start_desktop 1280x1024
    start_app || { stop_desktop; return; }
    # A hit hides the index window; it comes back later on the smaller screen.
    keys ctrl+l
    wait_for 50 is_active "$INDEX" || fail "索引 did not come up active"
    keys End Tab space
    wait_for 50 gone "$INDEX" || fail "OK did not hide the index window"
    # Xvfb's one mode no longer fits, so its output goes dark (xrandr says so), and the screen
    # is 800x600 from now on.
    xrandr --fb 800x600 >/dev/null 2>&1
    xwininfo -root | grep -q 'Width: 800$' || fail "the screen did not shrink: $(xwininfo -root)"
    SCREEN_W=800 SCREEN_H=600
    wait_for 50 fits_on_screen "$MAIN" || check_on_screen "$MAIN"
    keys ctrl+l
    wait_for 50 is_active "$INDEX" || fail "索引 did not come up again"
    wait_for 50 fits_on_screen "$INDEX" || check_on_screen "$INDEX"
    keys ctrl+a # the main window is disabled: nothing happens
    keys Tab Tab space
    wait_for 50 is_active "$MAIN" || fail "ｷｬﾝｾﾙ did not bring the main window back"
    check_on_screen "$MAIN"
    stop_desktop
}

# ---- the platform's choice: X11 when WAYLAND_DISPLAY names no compositor -------------------------

x11_fallback() {
    CASE="X11 fallback"
    start_desktop 1280x1024
    start_app -u QT_QPA_PLATFORM WAYLAND_DISPLAY=vantrel-no-compositor ||
        { cat "$WORK/app.log"; stop_desktop; return; }
    stop_desktop
}

# CASES may name some of the cases, to run only those while working on them.
for case in ${CASES:-frames minimise_search minimise_index stays_above placement_small \
    placement_scaled keyboard bursts taken_away main_taken_away screen_shrinks x11_fallback}; do
    case $case in
    taken_away)
        # Each finding window in each state it can be in, destroyed or unmapped.
        for how in windowclose windowunmap; do
            taken_away "$how" "$INDEX" index
            taken_away "$how" "$SEARCH" search
            taken_away "$how" "$SEARCH" after_hit
            taken_away "$how" "$INDEX" both
            taken_away "$how" "$SEARCH" both
        done
        ;;
    main_taken_away)
        for how in windowclose windowunmap; do
            for state in main index search after_hit; do
                main_taken_away "$how" "$state"
            done
        done
        ;;
    minimise_search) minimise_and_recover "$SEARCH" ;;
    minimise_index) minimise_and_recover "$INDEX" ;;
    placement_small) placement 640x480 1; placement 800x600 1 ;;
    placement_scaled) placement 1280x1024 1.5; placement 1280x1024 2 ;;
    *) "$case" ;;
    esac
done

if [ "$FAILURES" -gt 0 ]; then
    echo "$FAILURES failure(s)"
    exit 1
fi
echo "all desktop checks passed"
