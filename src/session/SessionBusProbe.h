#pragma once

#include <QByteArray>

#include <chrono>

// Finds out, within a bound, whether the session bus answers, before anything of Qt's touches it.
// Qt's own start-up (the platform theme, accessibility) asks the session bus with no time-out, so
// a bus that accepts connections and never answers would keep the program from ever opening its
// window. The probe connects to the bus address as libdbus reads it (DBUS_SESSION_BUS_ADDRESS, or
// else the runtime folder's "bus"), starts the bus's authentication and waits, bounded, for the
// bus's answer. Where no bus answers in time, neutralise() takes the address away from the
// process, so neither Qt nor libdbus waits on it (or starts a bus of its own) afterwards.
namespace SessionBusProbe {

enum class Result {
    Answers,  // the bus accepted this user
    Missing,  // no address, or nothing to connect to at it
    Refuses,  // the bus turned the connection or this user away
    Silent,   // connected, and no answer within the bound
    Untested, // an address of a transport other than a local socket, left to libdbus
};

// Probes the session bus at `address` (empty: where libdbus would look), for at most `bound`.
Result probe(const QByteArray& address, std::chrono::milliseconds bound);

// The address that probe() uses for an empty `address`: DBUS_SESSION_BUS_ADDRESS, or the runtime
// folder's bus socket where one exists; empty when there is neither.
QByteArray sessionAddress();

// Sets DBUS_SESSION_BUS_ADDRESS to an address that every D-Bus client refuses at once, so the
// process runs without the session bus.
void neutralise();

} // namespace SessionBusProbe
