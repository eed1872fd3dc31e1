#!/bin/sh
# Takes the README's screenshots (docs/main-window.png and docs/index-window.png) on a private
# Xvfb display, so anyone can retake them after a change to the windows: `make screenshots`.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
helper="$root/${BUILD_DIR:-build}/vantrel-screenshots"
out="$root/docs"

[ -x "$helper" ] || { echo "screenshots: $helper is missing; run make first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "screenshots: Xvfb is missing (package xvfb)" >&2; exit 1; }
mkdir -p "$out"

scratch=$(mktemp -d)
xvfb=""
stop() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 1' INT TERM

# Xvfb picks a free display itself and writes its number to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$scratch/display" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$tries" -ge 100 ]; then
        cat "$scratch/xvfb.log" >&2
        echo "screenshots: Xvfb did not start" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
display=":$(head -n 1 "$scratch/display")"

DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch "$helper" "$out"
