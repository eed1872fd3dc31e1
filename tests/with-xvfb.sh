#!/bin/sh
# Runs one test program on a private Xvfb (started and stopped by the shared harness), as an X11
# client: with-xvfb.sh PROGRAM [ARGUMENTS...]. Without Xvfb the test is skipped (failed under CI).
set -u
. "$(dirname "$0")/harness.sh"
harness_require Xvfb
harness_init xvfb
harness_start_xvfb 800x600 || exit 1
QT_QPA_PLATFORM=xcb "$@"
