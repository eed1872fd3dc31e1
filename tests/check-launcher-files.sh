#!/bin/sh
# Validates the launcher (.desktop) and the AppStream metainfo with the freedesktop tools, and
# checks that both name the program, its icon and each other by the application id; that the
# launcher lets desktops start the program through the session bus, whose service file names the
# same id, and offers the look-up of the selected word as an action; and that the desktops' search
# finds the search service: GNOME Shell's provider file and KRunner's runner file with the keys
# the shells read, naming the service's bus name and object paths, which its service file starts.
# Usage: check-launcher-files.sh PACKAGING-DIR APP-ID
set -eu
dir=$1
id=$2
desktop="$dir/$id.desktop"
metainfo="$dir/$id.metainfo.xml"
service="$dir/$id.service.in"
provider="$dir/$id.search-provider.ini"
runner="$dir/$id.krunner.desktop"
search_service="$dir/$id.SearchProvider.service.in"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
need() {
    command -v "$1" >/dev/null || {
        echo "FAIL: $1 is not installed (Debian package $2; run make deps)" >&2
        exit 1
    }
}
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

for f in "$desktop" "$metainfo" "$service" "$provider" "$runner" "$search_service"; do
    [ -f "$f" ] || { echo "FAIL: $f is missing" >&2; exit 1; }
done

# desktop-file-validate exits 0 on warnings; any line it prints is a fault here.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects $desktop"
[ -z "$report" ] || fail "desktop-file-validate reports on $desktop:
$report"

# --strict fails on every issue above the pedantic hints (an upper-case letter in the id is one).
if ! report=$(appstreamcli validate --no-net --strict --pedantic "$metainfo" 2>&1); then
    fail "appstreamcli rejects $metainfo:
$report"
fi

# The values the menus and software centres rely on.
has_line() {
    grep -qxF -- "$2" "$1" || fail "$(basename "$1") lacks the line: $2"
}
has_line "$desktop" "Exec=vantrel"
has_line "$desktop" "Icon=$id"
has_line "$desktop" "Name[ja]=Vantrel用語"
has_line "$desktop" "Categories=Office;Dictionary;"
has_line "$desktop" "DBusActivatable=true"
has_line "$desktop" "Actions=show-selection;"
# The action's group: its id is the action the running program takes over the bus, its Exec the
# same through the command line, and it has a Japanese and an English name.
action=$(sed -n '/^\[Desktop Action show-selection\]$/,/^\[/p' "$desktop")
for line in "Exec=vantrel --selection" "Name[ja]=選択した語を調べる"; do
    printf '%s\n' "$action" | grep -qxF -- "$line" || fail "the action show-selection lacks: $line"
done
printf '%s\n' "$action" | grep -q '^Name=' || fail "the action show-selection has no English Name"
# The bus starts the program by the name the launcher is called by.
has_line "$service" "[D-BUS Service]"
grep -qx "Name=@VANTREL_APP_ID@" "$service" || fail "$(basename "$service") does not name the id"
grep -qx 'Exec=@VANTREL_EXEC@' "$service" || fail "$(basename "$service") does not run the program"
grep -q '^Name=' "$desktop" || fail "$(basename "$desktop") has no untranslated Name"
grep -q '^Comment=' "$desktop" || fail "$(basename "$desktop") has no untranslated Comment"
grep -q '^Comment\[ja\]=' "$desktop" || fail "$(basename "$desktop") has no Japanese Comment"
grep -qF "<id>$id</id>" "$metainfo" || fail "$(basename "$metainfo") does not carry the id $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$(basename "$metainfo") does not launch $id.desktop"
grep -qF '<name xml:lang="ja">Vantrel用語</name>' "$metainfo" ||
    fail "$(basename "$metainfo") has no Japanese name"
grep -qF '<summary xml:lang="ja">' "$metainfo" ||
    fail "$(basename "$metainfo") has no Japanese summary"
grep -qF '<release version="1.0"' "$metainfo" || fail "$(basename "$metainfo") has no release 1.0"

# The search service: its own bus name, which its service file starts in its headless mode.
has_line "$search_service" "[D-BUS Service]"
has_line "$search_service" "Name=$id.SearchProvider"
has_line "$search_service" "Exec=@VANTREL_EXEC@ --search-service"
# GNOME Shell reads the group [Shell Search Provider]: the launcher it belongs to (which must
# exist under that id), the bus name and object path, and version 2 of the interface.
group=$(sed -n '1p' "$provider")
[ "$group" = "[Shell Search Provider]" ] || fail "$(basename "$provider") begins with $group"
has_line "$provider" "DesktopId=$id.desktop"
has_line "$provider" "BusName=$id.SearchProvider"
has_line "$provider" "ObjectPath=/jp/vantrel/Yougo/SearchProvider"
has_line "$provider" "Version=2"
[ "$(grep -c '=' "$provider")" -eq 4 ] || fail "$(basename "$provider") holds keys besides the four"
# KRunner's D-Bus runner: a desktop entry that desktop-file-validate accepts, with the plugin's
# name, the D-Bus API and the service and path it calls.
report=$(desktop-file-validate "$runner" 2>&1) || fail "desktop-file-validate rejects $runner"
[ -z "$report" ] || fail "desktop-file-validate reports on $runner:
$report"
for line in "Type=Service" "X-KDE-ServiceTypes=Plasma/Runner" "X-Plasma-API=DBus" \
    "X-Plasma-DBusRunner-Service=$id.SearchProvider" \
    "X-Plasma-DBusRunner-Path=/jp/vantrel/Yougo/KRunner" "X-KDE-PluginInfo-Name=$id" \
    "X-KDE-PluginInfo-EnabledByDefault=true" "Icon=$id" "Name[ja]=Vantrel用語"; do
    has_line "$runner" "$line"
done

[ "$failures" -eq 0 ] || exit 1
echo "launcher, metainfo, search provider and runner files of $id are valid"
