# The one harness of the shell tests and tools that run the program against real components.
# Sourced (". tests/harness.sh") by POSIX sh and bash scripts alike. It gives them:
#
#   harness_is_ci               true when CI=true (and only then): CI runs every test, skips none
#   harness_skip MESSAGE        exit 77 (skipped); under CI a failure instead
#   harness_fatal MESSAGE       say FAIL and exit 1; the exit trap stops everything
#   harness_require TOOL...     skip (or fail under CI) unless every tool is installed
#   harness_wait TENTHS CMD...  run CMD until it succeeds, for at most TENTHS tenths of a second
#                               by the clock, however long each try takes
#   harness_limit SECONDS SHELL "$0" "$@"
#                               run the whole script again under a time limit; at the limit it
#                               fails with a message and the exit trap stops everything
#   harness_track PID...        stop these processes when the script ends
#   harness_stop PID...         stop these processes now (TERM, then KILL), and reap them
#   harness_start_xvfb WxH      Xvfb on a display it picks itself (-displayfd); exports DISPLAY
#   harness_start_openbox       openbox on that display, waited for through wmctrl
#   harness_window_id TITLE     the decimal id of the shown top-level window with that title
#   harness_keys KEY...         XTEST key presses through xdotool, to the focused window
#   harness_bus_config F SOCK [DIR]
#                               the configuration of a private session bus on SOCK, into F; DIR,
#                               when given, is its one service folder
#   harness_mark NAME           every process started from now on carries NAME=$HARNESS_SCRATCH
#                               (programs a bus starts on demand too, as it passes the caller's
#                               environment on); all of them are stopped at exit
#   harness_marked              the PIDs of those processes that run now, this shell excepted
#   harness_start_bus SOCK [DIR]
#                               a private session bus on SOCK (configuration and log beside it),
#                               waited for; exports DBUS_SESSION_BUS_ADDRESS. Programs it starts on
#                               demand from DIR get the caller's environment.
#
# harness_init NAME makes the scratch folder $HARNESS_SCRATCH (removed at exit) and sets the exit
# trap; a script that must do more at exit sets HARNESS_EXIT_HOOK to the name of a function,
# which runs first. Every wait is bounded, and nothing that can wait for a person (xwininfo
# without a window, say) is ever called: the X clients xprop, xwininfo, xdotool, wmctrl and import
# are shell functions here, each call of which ends within HARNESS_X_LIMIT seconds (10), so that
# a display that stops answering fails the step instead of hanging the test, and xprop or
# xwininfo asked for no window (no -id, or an empty or zero one) fail at once instead of waiting
# for a click.

HARNESS_SCRATCH=
HARNESS_PIDS=
HARNESS_EXIT_HOOK=
HARNESS_XVFB_PID=
HARNESS_WM_PID=

harness_say() { printf '%s\n' "$*"; }

harness_is_ci() { [ "${CI:-}" = true ]; }

harness_fatal() {
    harness_say "FAIL: $*"
    exit 1
}

harness_skip() {
    harness_is_ci && harness_fatal "CI must run this test: $*"
    harness_say "SKIP: $*"
    exit 77
}

harness_require() {
    for _harness_tool in "$@"; do
        command -v "$_harness_tool" >/dev/null 2>&1 || harness_skip "$_harness_tool is not installed"
    done
}

harness_wait() {
    _harness_deadline=$(($(_harness_tenths_now) + $1))
    shift
    while ! "$@" >/dev/null 2>&1; do
        [ "$(_harness_tenths_now)" -lt "$_harness_deadline" ] || return 1
        sleep 0.1
    done
}
_harness_tenths_now() {
    _harness_ns=$(date +%s%N)
    echo $((_harness_ns / 100000000))
}

harness_limit() {
    [ -z "${HARNESS_LIMITED:-}" ] || return 0
    _harness_seconds=$1
    shift
    HARNESS_LIMITED=1 exec timeout --kill-after=30 "$_harness_seconds" "$@"
}

# The X clients, bounded in time; xprop and xwininfo only with a window to look at.
harness_x_limit() { timeout --kill-after=2 "${HARNESS_X_LIMIT:-10}" "$@"; }
_harness_names_window() {
    _harness_previous=
    for _harness_arg in "$@"; do
        if [ "$_harness_previous" = -id ]; then
            [ -n "$_harness_arg" ] && [ "$_harness_arg" != 0 ] && [ "$_harness_arg" != 0x0 ]
            return
        fi
        case $_harness_arg in -root | -name) return 0 ;; esac
        _harness_previous=$_harness_arg
    done
    return 1
}
xprop() {
    _harness_names_window "$@" || { echo "harness: xprop asked for no window: $*" >&2; return 1; }
    harness_x_limit xprop "$@"
}
xwininfo() {
    _harness_names_window "$@" || { echo "harness: xwininfo asked for no window: $*" >&2; return 1; }
    harness_x_limit xwininfo "$@"
}
xdotool() { harness_x_limit xdotool "$@"; }
wmctrl() { harness_x_limit wmctrl "$@"; }
import() { harness_x_limit import "$@"; }

# harness_bus_config FILE SOCKET [SERVICE-DIR]: writes the configuration of a private session bus
# listening on SOCKET, with no service folder but SERVICE-DIR, so nothing else is started on
# demand (start it with dbus-daemon --config-file=FILE --nofork --nopidfile).
harness_bus_config() {
    _harness_services=
    [ -z "${3:-}" ] || _harness_services="<servicedir>$3</servicedir>"
    cat >"$1" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  $_harness_services
  <!-- The limits of Debian's own session bus, above the daemon's built-in ones. -->
  <limit name="max_replies_per_connection">50000</limit>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    chmod 644 "$1"
}

harness_start_bus() {
    harness_bus_config "$1.conf" "$1" "${2:-}"
    dbus-daemon --config-file="$1.conf" --nofork --nopidfile </dev/null >"$1.log" 2>&1 &
    harness_track $!
    if ! harness_wait 50 test -S "$1"; then
        tail -n 5 "$1.log"
        harness_say "FAIL: the session bus did not start"
        return 1
    fi
    DBUS_SESSION_BUS_ADDRESS="unix:path=$1"
    export DBUS_SESSION_BUS_ADDRESS
}

harness_mark() {
    HARNESS_MARK="$1=$HARNESS_SCRATCH"
    export "$1=$HARNESS_SCRATCH"
    [ -n "$HARNESS_EXIT_HOOK" ] || HARNESS_EXIT_HOOK=harness_stop_marked
}
harness_marked() {
    [ -n "${HARNESS_MARK:-}" ] || return 0
    grep -lzxF "$HARNESS_MARK" /proc/[0-9]*/environ 2>/dev/null |
        sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vx "$$"
}
# shellcheck disable=SC2046
harness_stop_marked() { harness_stop $(harness_marked); }

harness_track() { HARNESS_PIDS="$* $HARNESS_PIDS"; }

harness_stop() {
    for _harness_pid in "$@"; do
        [ -n "$_harness_pid" ] || continue
        kill "$_harness_pid" 2>/dev/null
        harness_wait 50 _harness_gone "$_harness_pid" || kill -KILL "$_harness_pid" 2>/dev/null
        wait "$_harness_pid" 2>/dev/null
        _harness_left=
        for _harness_other in $HARNESS_PIDS; do
            [ "$_harness_other" = "$_harness_pid" ] || _harness_left="$_harness_left $_harness_other"
        done
        HARNESS_PIDS=$_harness_left
    done
    return 0
}
_harness_gone() { ! kill -0 "$1" 2>/dev/null; }

harness_cleanup() {
    [ -z "$HARNESS_EXIT_HOOK" ] || "$HARNESS_EXIT_HOOK"
    # shellcheck disable=SC2086
    harness_stop $HARNESS_PIDS
    HARNESS_XVFB_PID= HARNESS_WM_PID=
    [ -z "$HARNESS_SCRATCH" ] || rm -rf "$HARNESS_SCRATCH"
    HARNESS_SCRATCH=
}

harness_init() {
    HARNESS_SCRATCH=$(mktemp -d "/tmp/vantrel-$1.XXXXXX") || harness_fatal "no scratch folder"
    trap harness_cleanup EXIT
    trap 'harness_fatal "interrupted or out of time"' INT TERM HUP
}

# The X server takes the first free display itself and names it on fd 3 once it accepts clients,
# so it cannot collide with another server, whatever lock files that one left. -noreset: by
# default an X server resets itself whenever its last client leaves, and drops every connection
# that comes in while it does; a probe such as `wmctrl -m` that leaves just as openbox (or the
# program) connects would then make that one fail to open the display, though the server runs.
harness_start_xvfb() {
    rm -f "$HARNESS_SCRATCH/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$HARNESS_SCRATCH/display" \
        </dev/null >"$HARNESS_SCRATCH/xvfb.log" 2>&1 &
    HARNESS_XVFB_PID=$!
    harness_track "$HARNESS_XVFB_PID"
    if ! harness_wait 100 _harness_xvfb_settled || [ ! -s "$HARNESS_SCRATCH/display" ]; then
        tail -n 5 "$HARNESS_SCRATCH/xvfb.log"
        harness_say "FAIL: Xvfb did not start"
        return 1
    fi
    DISPLAY=":$(head -n 1 "$HARNESS_SCRATCH/display")"
    export DISPLAY
}
_harness_xvfb_settled() { [ -s "$HARNESS_SCRATCH/display" ] || _harness_gone "$HARNESS_XVFB_PID"; }

# openbox's log tells of every focus it gives (--debug-focus), for a test's failure message.
harness_start_openbox() {
    openbox --sm-disable --debug-focus </dev/null >"$HARNESS_SCRATCH/openbox.log" 2>&1 &
    HARNESS_WM_PID=$!
    harness_track "$HARNESS_WM_PID"
    if ! harness_wait 100 _harness_wm_settled || _harness_gone "$HARNESS_WM_PID"; then
        tail -n 5 "$HARNESS_SCRATCH/openbox.log"
        # Whether the X server went away under it, or still answers, tells a dead display from
        # a window manager that would not start.
        if [ -n "${HARNESS_XVFB_PID:-}" ] && _harness_gone "$HARNESS_XVFB_PID"; then
            harness_say "Xvfb on $DISPLAY has exited; its log ends:"
        else
            harness_say "Xvfb on $DISPLAY runs; xdpyinfo says: $(timeout 5 xdpyinfo 2>&1 | head -n 1)"
        fi
        tail -n 10 "$HARNESS_SCRATCH/xvfb.log"
        harness_say "FAIL: openbox did not start"
        return 1
    fi
}
_harness_wm_settled() { wmctrl -m || _harness_gone "$HARNESS_WM_PID"; }

harness_window_id() {
    wmctrl -l 2>/dev/null | while read -r _harness_id _harness_desk _harness_host _harness_title; do
        if [ "$_harness_title" = "$1" ]; then
            printf '%d\n' "$_harness_id"
            break
        fi
    done
}

harness_keys() {
    xdotool key --clearmodifiers --delay 80 "$@"
    sleep 0.3
}
