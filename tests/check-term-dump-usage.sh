#!/bin/sh
# vantrel-term-dump's arguments: --help prints the usage on standard output and exits 0; an
# unknown argument prints the usage on standard error, nothing on standard output, and exits 2.
# Usage: check-term-dump-usage.sh PATH-TO-vantrel-term-dump
set -u
dump=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$dump" --help 2>/dev/null)
status=$?
[ "$status" -eq 0 ] || fail "--help exited with $status"
case $out in "Usage: vantrel-term-dump"*) ;; *) fail "--help printed: $out" ;; esac

for argument in --bogus extra; do
    err=$("$dump" "$argument" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] || fail "$argument exited with $status, not 2"
    case $err in "Usage: vantrel-term-dump"*) ;; *) fail "$argument printed on standard error: $err" ;; esac
    [ -z "$("$dump" "$argument" 2>/dev/null)" ] || fail "$argument printed on standard output"
done
echo "PASS: vantrel-term-dump's usage"
