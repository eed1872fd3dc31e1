#!/bin/sh
# Runs one test program beside a private session bus (started and stopped by the shared harness):
# with-bus.sh PROGRAM [ARGUMENTS...]. The bus's address is in VANTREL_TEST_BUS, for the programs
# the test starts that need it; the test itself keeps the environment it was given, so that the
# rest of what it starts reaches no bus.
set -u
. "$(dirname "$0")/harness.sh"
harness_require dbus-daemon
harness_init bus
_with_bus_kept=${DBUS_SESSION_BUS_ADDRESS-}
harness_start_bus "$HARNESS_SCRATCH/bus" || exit 1
VANTREL_TEST_BUS=$DBUS_SESSION_BUS_ADDRESS
export VANTREL_TEST_BUS
DBUS_SESSION_BUS_ADDRESS=$_with_bus_kept
"$@"
