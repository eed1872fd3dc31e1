#!/bin/sh
# Installs the Debian packages of the named lists (tools/packages/LIST.txt: build, run, test)
# that are not installed yet. Does nothing at all when every package is there, so `make run` and
# `make test` stay quick on a ready machine.
# Usage: install-deps.sh LIST...
set -eu
dir="$(dirname "$0")/packages"
missing=""
for list in "$@"; do
    # One package a line; words after the name (such as "recommends") are notes for the checks.
    for pkg in $(grep -v '^#' "$dir/$list.txt" | cut -d' ' -f1); do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        case "$status" in
            *"install ok installed"*) ;;
            *) missing="$missing $pkg" ;;
        esac
    done
done
[ -z "$missing" ] && exit 0
echo "Installing missing packages:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
