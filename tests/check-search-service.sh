#!/bin/sh
# The search service for the desktops' search, over a real private session bus whose service
# folder is the build tree's:
#   1. with no display at all, the bus starts the service from its service file for the first
#      call; a table of queries as GNOME Shell and KRunner call them (gdbus), against the result
#      ids and what they show; the service ends by itself once idle;
#   2. bursts of thousands of calls with megabyte queries, unknown ids and wrong arguments: each
#      answered, the memory flat; queries sent as the service ends for idling: each answered, by
#      it or by the one the bus starts anew;
#   3. on Xvfb with openbox: a result chosen in each shell shows its term in the program's one
#      window, which the bus starts when none runs, and the launched search opens the search dialog
#      with the typed text; the term on show is read as the single-copy test reads it.
#
# Usage: check-search-service.sh PROGRAM SERVICE-DIR
# Exit status 0: passed; 77: skipped (tools missing, never under CI); anything else: failed.
set -u

program=$1
services=$(cd "$2" && pwd) || exit 1
here=$(cd "$(dirname "$0")" && pwd)

. "$here/harness.sh"
harness_limit 300 sh "$0" "$@"
harness_init searchservice
scratch=$HARNESS_SCRATCH

# Every process the test starts carries a mark, those the bus starts on demand too, so all of them
# are found and stopped, and nothing else is touched.
harness_mark VANTREL_SEARCH_SERVICE_TEST
# The processes of the program running in the mode given (the search service, or with windows).
running() {
    for pid in $(harness_marked); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = vantrel ] || continue
        if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- '--search-service'; then
            [ "$1" = service ] && echo "$pid"
        else
            [ "$1" = windows ] && echo "$pid"
        fi
    done
}
none_running() { [ -z "$(running "$1")" ]; }

harness_require dbus-daemon gdbus Xvfb openbox wmctrl xdotool xclip
if ! /usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null; then
    harness_skip "python3-gi is not installed (the bursts' client)"
fi
[ -x "$program" ] || harness_fatal "no program at $program"
[ -f "$services/jp.vantrel.Yougo.SearchProvider.service" ] ||
    harness_fatal "no search service file in $services"

mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_CACHE_HOME="$scratch/home/.cache" XDG_DATA_HOME="$scratch/home/.local/share"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# No display of any kind, and the X11 platform named: a service that made a GUI application
# object would fail to start. The bus passes this environment on to what it starts.
unset DISPLAY WAYLAND_DISPLAY DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN
export QT_QPA_PLATFORM=xcb
export VANTREL_SEARCH_IDLE_MS=1500
# As in the single-copy test: large blocks go back to the system when freed, so the memory
# measured is the service's own.
export MALLOC_MMAP_THRESHOLD_=131072
harness_start_bus "$scratch/run/bus" "$services" || harness_fatal "no session bus"

service_call() { # PATH-AND-INTERFACE METHOD ARGUMENTS...
    where=$1 method=$2
    shift 2
    case $where in
    gnome) set -- --object-path /jp/vantrel/Yougo/SearchProvider \
        --method "org.gnome.Shell.SearchProvider2.$method" "$@" ;;
    krunner) set -- --object-path /jp/vantrel/Yougo/KRunner --method "org.kde.krunner1.$method" "$@" ;;
    esac
    # The answer, or the error's first line (gdbus adds a hint on the arguments).
    gdbus call --session --timeout 20 --dest jp.vantrel.Yougo.SearchProvider "$@" 2>&1 | head -n 1
}

# 1. Started by the bus, with no display; the queries as each shell makes them.
none_running service || harness_fatal "a search service runs before the first call"
answer=$(service_call gnome GetInitialResultSet "['scs']")
[ "$answer" = "(['SCSI', 'SCSI-1', 'SCSI-2', 'SCSI-3'],)" ] ||
    harness_fatal "the first call, which starts the service: $answer"
grep -q "Successfully activated service 'jp.vantrel.Yougo.SearchProvider'" "$scratch/run/bus.log" ||
    harness_fatal "the bus did not start the service from its service file: $(cat "$scratch/run/bus.log")"
[ -n "$(running service)" ] || harness_fatal "no search service process runs"

# Rows: where, method, arguments, "=>", the answer as gdbus prints it.
failures=0
while IFS='|' read -r where method arguments expected; do
    case $where in '' | \#*) continue ;; esac
    # shellcheck disable=SC2086
    eval "set -- $arguments"
    got=$(service_call "$where" "$method" "$@")
    if [ "$got" != "$expected" ]; then
        harness_say "FAIL: $where $method $arguments gives
  $got
instead of
  $expected"
        failures=$((failures + 1))
    fi
done <<'TABLE'
# GNOME Shell: the words typed, split at spaces; the result ids, best first.
gnome|GetInitialResultSet|"['scs']"|(['SCSI', 'SCSI-1', 'SCSI-2', 'SCSI-3'],)
gnome|GetInitialResultSet|"['ＳＣＳＩ']"|(['SCSI', 'SCSI-1', 'SCSI-2', 'SCSI-3'],)
gnome|GetInitialResultSet|"['キャッシュ']"|(['キャッシュメモリ'],)
gnome|GetInitialResultSet|"['きゃっしゅ']"|(['キャッシュメモリ'],)
gnome|GetInitialResultSet|"['すかじー']"|(['SCSI', 'SCSI-1', 'SCSI-2', 'SCSI-3'],)
gnome|GetInitialResultSet|"['10base']"|(['10BASE2', '10BASE5', '10BASE-T'],)
gnome|GetInitialResultSet|"['pentium', 'pro']"|(['PENTIUM PRO'],)
gnome|GetInitialResultSet|"['xyzzy']"|(@as [],)
gnome|GetInitialResultSet|"@as []"|(@as [],)
gnome|GetSubsearchResultSet|"['SCSI', 'SCSI-1']" "['scsi-2']"|(['SCSI-2'],)
# The metas: the headword, the reading with the first sentence, the program's icon; an id that no
# query gave is left out, and an entry without a reading shows the sentence alone.
gnome|GetResultMetas|"['SCSI', 'no such id']"|([{'description': <'スカジー：Small Computer System Interfaceの略で、ハードディスク、CD-ROMドライブ、MO、スキャナなどをつなぐ汎用のインターフェース。'>, 'gicon': <'jp.vantrel.Yougo'>, 'id': <'SCSI'>, 'name': <'SCSI'>}],)
gnome|GetResultMetas|"['外字']"|([{'description': <'JISの漢字コード表にない文字を、ユーザーが自分で作って登録したもの。'>, 'gicon': <'jp.vantrel.Yougo'>, 'id': <'外字'>, 'name': <'外字'>}],)
gnome|ActivateResult|"no such id" "@as []" 0|Error: GDBus.Error:org.freedesktop.DBus.Error.InvalidArgs: no such result
# KRunner: the line as typed; exact matches marked 100, the others 20, relevance falling.
krunner|Match|"scsi"|([('SCSI', 'SCSI', 'jp.vantrel.Yougo', 100, 1.0, {'actions': <@as []>, 'subtext': <'スカジー：Small Computer System Interfaceの略で、ハードディスク、CD-ROMドライブ、MO、スキャナなどをつなぐ汎用のインターフェース。'>}), ('SCSI-1', 'SCSI-1', 'jp.vantrel.Yougo', 20, 0.90000000000000002, {'actions': <@as []>, 'subtext': <'スカジーワン：1986年に制定された最初のSCSI規格。'>}), ('SCSI-2', 'SCSI-2', 'jp.vantrel.Yougo', 20, 0.80000000000000004, {'actions': <@as []>, 'subtext': <'スカジーツー：SCSI-1を改訂した規格で、草案の段階から広く使われ、1994年にANSIで正式に承認された。'>}), ('SCSI-3', 'SCSI-3', 'jp.vantrel.Yougo', 20, 0.69999999999999996, {'actions': <@as []>, 'subtext': <'スカジースリー：SCSI-2に続く次世代の規格群で、ANSIで策定が進められている。'>})],)
krunner|Match|"ＥＤＯ　ＤＲＡＭ"|([('EDO RAM', 'EDO RAM', 'jp.vantrel.Yougo', 100, 1.0, {'actions': <@as []>, 'subtext': <'イーディーオーラム：EDOはExtended Data Outの略。'>})],)
krunner|Match|"xyzzy"|(@a(sssida{sv}) [],)
krunner|Match|""|(@a(sssida{sv}) [],)
krunner|Actions||(@a(sss) [],)
krunner|Run|"no such id" ""|Error: GDBus.Error:org.freedesktop.DBus.Error.InvalidArgs: no such match or action
krunner|Run|"SCSI" "open"|Error: GDBus.Error:org.freedesktop.DBus.Error.InvalidArgs: no such match or action
krunner|Teardown||()
TABLE
[ "$failures" -eq 0 ] || harness_fatal "$failures rows of the table failed"
harness_say "the table's queries answered as each shell asks them"

# Once idle, the service ends by itself.
start=$(date +%s%N)
harness_wait 100 none_running service || harness_fatal "the search service did not end after idling"
harness_say "the search service ended $((($(date +%s%N) - start) / 1000000)) ms after the last call (idle time 1500 ms)"

# 2. Bursts and huge queries, then queries just as the service ends.
start=$(date +%s%N)
report=$(/usr/bin/python3 "$here/search-requests.py" burst 1000) || harness_fatal "the bursts failed"
harness_say "bursts, in $((($(date +%s%N) - start) / 1000000)) ms: $report"
case $report in
"expected 20060 unexpected 0 refused 1000 unanswered 0 rss "*) ;;
*) harness_fatal "the bursts were not answered call by call: $report" ;;
esac
# shellcheck disable=SC2086 # the report's fields, one a word
set -- $report
before=${10} after=${11}
# In a checked build the sanitizer's own bookkeeping (the stacks it records, its allocator's
# caches) grows with the calls; there LeakSanitizer, whose reports at the service's end fail the
# test below, stands in for the resident memory.
if readelf -d "$program" 2>/dev/null | grep -q libasan; then
    harness_say "checked build: the memory is left to LeakSanitizer"
elif [ $((after - before)) -ge 2048 ]; then
    harness_fatal "the service's memory grew by $((after - before)) kB from the second to the fifth burst"
fi
# A short idle time, given to the services the bus starts from now on.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.UpdateActivationEnvironment "{'VANTREL_SEARCH_IDLE_MS': '300'}" \
    >/dev/null || harness_fatal "the bus did not take the activation environment"
harness_wait 100 none_running service || harness_fatal "the search service did not end after the bursts"
report=$(/usr/bin/python3 "$here/search-requests.py" edge 30 300) || harness_fatal "the edge calls failed"
harness_say "calls as the service ends: $report"
[ "$report" = "answered 30 of 30" ] || harness_fatal "a call as the service ended was lost: $report"
harness_wait 100 none_running service || harness_fatal "the search service did not end"

# 3. Choices shown in the program's one window, which the bus starts when none runs.
harness_start_xvfb 1280x1024 || harness_fatal "no X server"
harness_start_openbox || harness_fatal "no window manager"
# The desktop tells the bus where its display is, as a session does at log-in.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.UpdateActivationEnvironment \
    "{'DISPLAY': '$DISPLAY', 'VANTREL_SEARCH_IDLE_MS': '1500'}" >/dev/null ||
    harness_fatal "the bus did not take the display"

windows_titled() {
    wmctrl -l 2>/dev/null | {
        n=0
        while read -r _id _desk _host title; do [ "$title" = "$1" ] && n=$((n + 1)); done
        echo "$n"
    }
}
shown() { [ "$(windows_titled "$1")" -eq "$2" ]; }
# The text of a field, selected by a double click at X Y in WINDOW and read back from PRIMARY; the
# sentinel when the click selected nothing (the window takes no input).
selected_at() {
    printf 'nothing selected' | xclip -selection primary >/dev/null 2>&1
    xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 60 1 >/dev/null 2>&1
    sleep 0.2
    xclip -o -selection primary 2>/dev/null
}
main=
shows() { [ "$(selected_at "$main" 60 45)" = "$1" ]; }
expect_shown() {
    harness_wait 50 shows "$1" ||
        harness_fatal "$2: the main window shows \"$(selected_at "$main" 60 45)\", not $1"
}

none_running windows || harness_fatal "the program runs before the first choice"
answer=$(service_call gnome ActivateResult "SCSI" "['scs']" 12345)
[ "$answer" = "()" ] || harness_fatal "ActivateResult: $answer"
harness_wait 150 shown "Vantrel用語" 1 || harness_fatal "ActivateResult: no main window came up"
main=$(harness_window_id "Vantrel用語")
expect_shown SCSI "ActivateResult with no copy running"
copy=$(running windows)
harness_say "ActivateResult: the bus started the program ($copy), which shows SCSI"

answer=$(service_call krunner Run "CAD" "")
[ "$answer" = "()" ] || harness_fatal "Run: $answer"
expect_shown CAD "Run"
answer=$(service_call gnome ActivateResult "ATX" "['atx']" 12400)
expect_shown ATX "ActivateResult with the program running"
shown "Vantrel用語" 1 || harness_fatal "a second main window"
[ "$(running windows)" = "$copy" ] || harness_fatal "copies running after the choices: $(running windows)"
harness_say "Run and ActivateResult: the running window shows each choice"

# The launched search: the search dialog with the typed text in its box, as if typed there (folded,
# and the main window's fields emptied), the main window disabled while it is at work.
answer=$(service_call gnome LaunchSearch "['ｓｃｓ']" 12500)
[ "$answer" = "()" ] || harness_fatal "LaunchSearch: $answer"
harness_wait 50 shown 語句検索 1 || harness_fatal "LaunchSearch: the search dialog did not open"
dialog=$(harness_window_id 語句検索)
box_holds() { [ "$(selected_at "$dialog" 52 53)" = "$1" ]; }
harness_wait 50 box_holds SCS ||
    harness_fatal "LaunchSearch: the search box holds \"$(selected_at "$dialog" 52 53)\", not SCS"
[ "$(selected_at "$main" 60 45)" = "nothing selected" ] ||
    harness_fatal "LaunchSearch: the main window takes input, or shows a term, beside the search dialog"
[ "$(running windows)" = "$copy" ] || harness_fatal "copies running after LaunchSearch: $(running windows)"
harness_say "LaunchSearch: the search dialog holds SCS, the main window waits for it"

# What the processes the bus started wrote goes to the bus's log: the services that ended by
# themselves above must have said nothing of a fault (in a checked build, no sanitizer report).
if grep -E "ERROR: [A-Za-z]+Sanitizer|runtime error:|QDBusConnection: |QObject::" \
    "$scratch/run/bus.log"; then
    harness_fatal "the services or the program reported faults (above)"
fi
harness_say "PASS"
