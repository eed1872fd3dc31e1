#!/bin/sh
# Builds the Debian package into a scratch folder, unpacks it and checks that the program, the
# launcher, the metainfo and every icon size are where the launcher expects them, that the
# developer tools stay out, that the manual pages, the copyright file, the changelog and the bash
# completion are there, that the session bus's service file starts the installed program by the
# launcher's id, and that the dependencies name the Qt libraries, the Wayland plugin and
# the Japanese font.
# lintian, when installed, must find neither an error nor a warning.
# The package's dependencies and recommendations must agree with tools/packages/run.txt, the list
# that `make run` installs.
# Usage: check-package.sh BUILD-DIR APP-ID RUN-LIST
set -eu
build=$1
id=$2
run_list=$3
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps readelf; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is not installed (cmake, dpkg, dpkg-dev and binutils; run make test)" >&2
        exit 1
    }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1
then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
set -- "$scratch"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: cpack made no single .deb: $*" >&2; exit 1; }
deb=$1
root="$scratch/root"
dpkg -x "$deb" "$root"

# Everything lives under /usr.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
[ -x "$root/usr/bin/vantrel" ] || fail "usr/bin/vantrel is missing or not executable"
if [ -x "$root/usr/bin/vantrel" ] && readelf -d "$root/usr/bin/vantrel" | grep -q 'R.*PATH'; then
    fail "usr/bin/vantrel carries a run path: $(readelf -d "$root/usr/bin/vantrel" | grep 'PATH')"
fi
[ -z "$(find "$root" -name 'vantrel-term-dump' -o -name 'vantrel-screenshots' \
    -o -name 'vantrel-bash-completion')" ] ||
    fail "a developer tool is in the package"

desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "usr/share/applications/$id.desktop is missing"
[ -f "$metainfo" ] || fail "usr/share/metainfo/$id.metainfo.xml is missing"

if [ -f "$desktop" ]; then
    # The launcher's own Exec, the first; its actions' follow.
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop" | head -n 1)
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -x "$root/usr/bin/$exec" ] || fail "the launcher runs $exec, which is not in usr/bin"
    for size in 16 24 32 48 64 128 256; do
        png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
        if [ ! -f "$png" ]; then
            fail "icon ${size}x${size}/apps/$icon.png is missing"
            continue
        fi
        # The width and height in the PNG header must match the folder's size.
        set -- $(od -An -tu1 -j16 -N8 "$png")
        width=$(($1 << 24 | $2 << 16 | $3 << 8 | $4))
        height=$(($5 << 24 | $6 << 16 | $7 << 8 | $8))
        [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] ||
            fail "icon ${size}x${size}/apps/$icon.png is ${width}x${height}"
    done
fi

# The session bus starts the installed program by its bus name, the launcher's id, and its search
# service by a name of its own.
service="$root/usr/share/dbus-1/services/$id.service"
if [ ! -f "$service" ]; then
    fail "usr/share/dbus-1/services/$id.service is missing"
else
    grep -qxF "Name=$id" "$service" || fail "the service file does not name $id"
    grep -qxF "Exec=/usr/bin/vantrel" "$service" || fail "the service file does not run /usr/bin/vantrel: $(grep '^Exec=' "$service")"
fi
search_service="$root/usr/share/dbus-1/services/$id.SearchProvider.service"
if [ ! -f "$search_service" ]; then
    fail "usr/share/dbus-1/services/$id.SearchProvider.service is missing"
else
    grep -qxF "Name=$id.SearchProvider" "$search_service" ||
        fail "the search service file does not name $id.SearchProvider"
    grep -qxF "Exec=/usr/bin/vantrel --search-service" "$search_service" ||
        fail "the search service file does not run /usr/bin/vantrel --search-service"
fi
# Where GNOME Shell and KRunner look for search providers and D-Bus runners.
provider="$root/usr/share/gnome-shell/search-providers/$id.search-provider.ini"
[ -f "$provider" ] && grep -qxF "BusName=$id.SearchProvider" "$provider" ||
    fail "usr/share/gnome-shell/search-providers/$id.search-provider.ini is missing or names another bus name"
runner="$root/usr/share/krunner/dbusplugins/$id.desktop"
[ -f "$runner" ] && grep -qxF "X-Plasma-DBusRunner-Service=$id.SearchProvider" "$runner" ||
    fail "usr/share/krunner/dbusplugins/$id.desktop is missing or names another service"

# Debian's documentation: the copyright file in the machine-readable format, the changelog and
# the manual pages compressed, and a manual page that man can format without a warning.
doc="$root/usr/share/doc/vantrel"
[ -f "$doc/copyright" ] || fail "usr/share/doc/vantrel/copyright is missing"
if [ -f "$doc/copyright" ]; then
    head -n1 "$doc/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names no MIT (Expat) licence"
fi
[ -f "$doc/changelog.gz" ] || fail "usr/share/doc/vantrel/changelog.gz is missing"
for page in usr/share/man/man1/vantrel.1.gz usr/share/man/ja/man1/vantrel.1.gz; do
    if [ ! -f "$root/$page" ]; then
        fail "the manual page $page is missing"
        continue
    fi
    # groff's warnings about the page, as lintian collects them.
    report=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$root/$page" 2>&1 >/dev/null) || fail "man cannot format $page"
    [ -z "$report" ] || fail "man warns about $page: $report"
done

# The bash completion, where bash-completion loads it when "vantrel" is first completed: sourced,
# it completes a headword.
completion="$root/usr/share/bash-completion/completions/vantrel"
if [ ! -f "$completion" ]; then
    fail "usr/share/bash-completion/completions/vantrel is missing"
else
    # shellcheck disable=SC2016
    offered=$(LC_ALL=C.UTF-8 bash -c '. "$1" && COMP_WORDS=(vantrel --lookup キャ) COMP_CWORD=2 &&
        _vantrel && printf %s "${COMPREPLY[*]}"' sh "$completion" 2>&1) ||
        fail "bash cannot run the completion: $offered"
    [ "$offered" = キャッシュメモリ ] ||
        fail "the completion offers \"$offered\" for \"vantrel --lookup キャ\""
fi

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = vantrel ] || fail "the package is named $(field Package), not vantrel"
[ "$(field Version)" = 1.0 ] || fail "the package version is $(field Version), not 1.0"
depends=$(field Depends)
# Package names alone, one a line, sorted: "a (>= 1), b | c" gives a, b and c.
names() { tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' | sort -u; }
listed() { grep -v '^#' "$run_list" | awk -v want="$1" '($2 == "recommends") == (want == "recommends") { print $1 }' | sort -u; }
# A checked build (make test-sanitize) links the sanitizers' runtimes and keeps libraries that a
# plain build drops, so there the package need only hold every listed package.
checked_build=no
readelf -d "$root/usr/bin/vantrel" 2>/dev/null | grep -q 'libasan' && checked_build=yes
for kind in Depends Recommends; do
    if [ $kind = Depends ]; then want=depends; else want=recommends; fi
    in_package=$(field $kind | names)
    in_list=$(listed $want)
    if [ $checked_build = yes ]; then
        missing=$(for p in $in_list; do
            printf '%s\n' "$in_package" | grep -qxF "$p" || echo "$p"
        done)
        [ -z "$missing" ] || fail "$kind lacks $(echo $missing) of $(basename "$run_list")"
        continue
    fi
    [ "$in_package" = "$in_list" ] || fail "$kind and $(basename "$run_list") differ:
package: $(echo $in_package)
list:    $(echo $in_list)"
done

# Debian's package checker: any error or warning fails (its informational tags do not).
if command -v lintian >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then as_root=--allow-root; else as_root=; fi
    # shellcheck disable=SC2086
    report=$(lintian $as_root --fail-on error,warning "$deb" 2>&1) ||
        fail "lintian reports on $(basename "$deb"):
$report"
elif [ "${CI:-}" = true ]; then
    fail "lintian is not installed (Debian package lintian; run make test)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb") holds the program, launcher, both D-Bus service files, search provider, runner, metainfo, icons, manual pages, copyright, changelog and bash completion; lintian is clean; Depends: $depends"
