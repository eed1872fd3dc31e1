#!/bin/sh
# What a blind user's screen reader gets from the program, read over the real accessibility bus:
# Xvfb with openbox, a private session bus, the AT-SPI bus launcher (which starts the
# accessibility bus and its registry), the program with accessibility on, and screen-reader.py,
# which presses the keys through XTEST and reads the accessible tree and the event stream with
# pyatspi, as Orca does.
#
# Usage: screen-reader.sh PROGRAM
# Exit status 0: passed; 77: skipped (tools missing, never under CI); anything else: failed.
set -u

program=$1
here=$(cd "$(dirname "$0")" && pwd)

# The whole run is bounded: after 200 s timeout sends TERM and the exit trap stops everything.
# (The ctest TIMEOUT is larger.)
if [ -z "${VANTREL_SR_BOUNDED:-}" ]; then
    VANTREL_SR_BOUNDED=1 exec timeout --kill-after=20 200 sh "$0" "$@"
fi

. "$here/harness.sh"
harness_init screenreader
scratch=$HARNESS_SCRATCH

# Every process the test starts carries this variable, the accessibility bus and the registry
# too (the launcher and that bus start them), so all of them are found and stopped, and nothing
# else is touched.
harness_mark VANTREL_SR_TEST

harness_require Xvfb openbox wmctrl xdotool dbus-daemon dbus-send
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || harness_skip "at-spi2-core is not installed"
[ -x /usr/bin/python3 ] || harness_skip "python3 is not installed"
# The system's python3 (the one pyatspi is built for), not whatever python3 comes first on PATH.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || harness_skip "python3-pyatspi is not installed"
[ -x "$program" ] || harness_fatal "no program at $program"

# Nothing goes to the caller's home or runtime folder: the accessibility bus puts its socket in
# the runtime folder, speech and settings would go to the home.
mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_CACHE_HOME="$scratch/home/.cache" XDG_DATA_HOME="$scratch/home/.local/share"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

harness_start_xvfb 1280x1024 || harness_fatal "no X server"
harness_start_openbox || harness_fatal "no window manager"

# A session bus of the test's own: no service folders, so nothing is started on demand there.
harness_start_bus "$scratch/run/bus" || harness_fatal "no session bus"

# The launcher owns org.a11y.Bus on the session bus and starts the accessibility bus, whose
# registry is started on demand from the system's accessibility service folder.
"$launcher" --launch-immediately --a11y=1 </dev/null >"$scratch/atspi.log" 2>&1 &
harness_track $!
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}
harness_wait 100 a11y_bus_up || {
    tail -n 5 "$scratch/atspi.log"
    harness_fatal "the accessibility bus did not start"
}

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" \
    </dev/null >"$scratch/vantrel.log" 2>&1 &
harness_track $!
main_window_up() { [ -n "$(harness_window_id "Vantrel用語")" ]; }
harness_wait 150 main_window_up || harness_fatal "the main window did not come up"

if /usr/bin/python3 "$here/screen-reader.py"; then
    exit 0
fi
harness_say "--- program output (last lines)"
tail -n 20 "$scratch/vantrel.log"
exit 1
