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

. "$root/tests/harness.sh"
harness_init screenshots
harness_start_xvfb 1280x1024 || exit 1

QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$HARNESS_SCRATCH "$helper" "$out"
