#!/usr/bin/python3
"""Calls to the search service over the session bus, as GNOME Shell and KRunner make them, and as
any other client can.

  search-requests.py burst COUNT
      Five bursts, each of COUNT calls of every kind sent at once without waiting: queries of both
      interfaces (a hit, a miss, a megabyte of text), metas for real and unknown ids, and calls
      with wrong arguments. Every answer is checked. Prints one line: how many calls were answered
      as expected, answered otherwise, refused (wrong arguments), unanswered, and the service's
      resident memory after the second and the fifth burst, in kB.
  search-requests.py edge COUNT IDLE_MS
      COUNT queries one after the other, each sent about when the service ends for idling (IDLE_MS
      after the one before, give or take a tenth), letting the bus start it anew. Prints how many
      were answered correctly, and the errors of the others.
"""
import sys
import time

from gi.repository import Gio, GLib

NAME = "jp.vantrel.Yougo.SearchProvider"
GNOME = ("/jp/vantrel/Yougo/SearchProvider", "org.gnome.Shell.SearchProvider2")
KRUNNER = ("/jp/vantrel/Yougo/KRunner", "org.kde.krunner1")
HUGE = "scsi" * (256 * 1024)  # one megabyte of text

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def service_rss():
    pid = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                        "GetConnectionUnixProcessID", GLib.Variant("(s)", (NAME,)), None,
                        Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def burst(count):
    loop = GLib.MainLoop()
    tally = {"expected": 0, "unexpected": 0, "refused": 0, "unanswered": 0}
    wrong = set()
    pending = [0]

    def call(where, method, signature, arguments, check):
        pending[0] += 1

        def done(connection, result, _data):
            try:
                answer = connection.call_finish(result).unpack()
                if check(answer):
                    tally["expected"] += 1
                else:
                    tally["unexpected"] += 1
                    wrong.add("%s%r" % (method, answer)[:200])
            except GLib.Error as error:
                if check is None and ("InvalidArgs" in error.message
                                      or "UnknownMethod" in error.message):
                    tally["refused"] += 1
                elif "NoReply" in error.message or "Timeout" in error.message:
                    tally["unanswered"] += 1
                else:
                    tally["unexpected"] += 1
                    wrong.add(error.message[:200])
            pending[0] -= 1
            if pending[0] == 0:
                loop.quit()

        bus.call(NAME, where[0], where[1], method,
                 GLib.Variant(signature, arguments) if signature else None, None,
                 Gio.DBusCallFlags.NONE, 20000, None, done, None)

    for i in range(count):
        call(GNOME, "GetInitialResultSet", "(as)", (["scs"],),
             lambda a: a == (["SCSI", "SCSI-1", "SCSI-2", "SCSI-3"],))
        call(GNOME, "GetSubsearchResultSet", "(asas)", (["SCSI"], ["xyzzy%d" % i]),
             lambda a: a == ([],))
        call(KRUNNER, "Match", "(s)", ("きゃっしゅ",),
             lambda a: [m[0] for m in a[0]] == ["キャッシュメモリ"])
        call(GNOME, "GetResultMetas", "(as)", (["SCSI", "no such id %d" % i, ""],),
             lambda a: [m["id"] for m in a[0]] == ["SCSI"])
        if i % 250 == 0:
            call(GNOME, "GetInitialResultSet", "(as)", ([HUGE],), lambda a: a == ([],))
            call(KRUNNER, "Match", "(s)", (HUGE,), lambda a: a == ([],))
            call(GNOME, "GetInitialResultSet", "(as)", (["x"] * 100000,), lambda a: a == ([],))
        if i % 10 == 0:
            call(GNOME, "GetInitialResultSet", "(s)", ("scs",), None)  # not an array: refused
            call(KRUNNER, "Match", None, None, None)  # no query: refused
    GLib.timeout_add_seconds(60, loop.quit)
    loop.run()
    return tally, wrong


def main():
    if sys.argv[1] == "burst":
        count = int(sys.argv[2])
        total = {"expected": 0, "unexpected": 0, "refused": 0, "unanswered": 0}
        wrong = set()
        rss = []
        for round_ in range(5):
            tally, errors = burst(count)
            for key in total:
                total[key] += tally[key]
            wrong |= errors
            if round_ in (1, 4):
                rss.append(service_rss())
        print("expected %(expected)d unexpected %(unexpected)d refused %(refused)d "
              "unanswered %(unanswered)d" % total + " rss %d %d" % tuple(rss)
              + "".join("; " + w for w in sorted(wrong)))
    elif sys.argv[1] == "edge":
        count, idle = int(sys.argv[2]), int(sys.argv[3]) / 1000.0
        good = 0
        errors = []
        for i in range(count):
            # From a little before the service's end to a little after it, in turn.
            time.sleep(idle * (0.9 + 0.2 * (i % 11) / 10))
            try:
                answer = bus.call_sync(NAME, GNOME[0], GNOME[1], "GetInitialResultSet",
                                       GLib.Variant("(as)", (["10base"],)), None,
                                       Gio.DBusCallFlags.NONE, 10000, None).unpack()
                if answer == (["10BASE2", "10BASE5", "10BASE-T"],):
                    good += 1
                else:
                    errors.append(repr(answer))
            except GLib.Error as error:
                errors.append(error.message)
        print("answered %d of %d" % (good, count) + "".join("; " + e for e in errors))


main()
