#!/usr/bin/python3
"""Untrusted calls to the running program over the session bus, as any client can make them:
a burst of COUNT show-term calls sent at once without waiting (alternately the hits CAD and SCSI,
so the last is SCSI), some malformed among them, and then one term of 4 MiB. Prints one line:
how many calls were answered, refused by the program (InvalidArgs), left unanswered and failed
otherwise (with those errors).
Usage: bus-requests.py COUNT"""
import sys

from gi.repository import Gio, GLib

count = int(sys.argv[1])
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
loop = GLib.MainLoop()
answers = {"answered": 0, "refused": 0, "unanswered": 0, "failed": 0}
errors = set()
pending = 0


def done(connection, result, _data):
    global pending
    try:
        connection.call_finish(result)
        answers["answered"] += 1
    except GLib.Error as error:
        if "InvalidArgs" in error.message:
            answers["refused"] += 1
        elif "NoReply" in error.message or "Timeout" in error.message:
            answers["unanswered"] += 1
        else:
            answers["failed"] += 1
            errors.add(error.message)
    pending -= 1
    if pending == 0:
        loop.quit()


def call(signature, arguments):
    global pending
    pending += 1
    bus.call("jp.vantrel.Yougo", "/jp/vantrel/Yougo", "org.freedesktop.Application",
             "ActivateAction", GLib.Variant(signature, arguments), None,
             Gio.DBusCallFlags.NO_AUTO_START, 20000, None, done, None)


for i in range(count):
    if i % 100 == 50:
        call("(sava{sv})", ("show-term", [GLib.Variant("i", i)], {}))  # no string: refused
    call("(sava{sv})", ("show-term", [GLib.Variant("s", "SCSI" if i % 2 else "CAD")],
                        {"desktop-startup-id": GLib.Variant("s", "burst_TIME%d" % i)}))
call("(sava{sv})", ("show-term", [GLib.Variant("s", "x" * (4 * 1024 * 1024))], {}))
GLib.timeout_add_seconds(30, loop.quit)
loop.run()
print("answered %(answered)d refused %(refused)d unanswered %(unanswered)d failed %(failed)d"
      % answers + "".join("; " + error for error in sorted(errors)))
