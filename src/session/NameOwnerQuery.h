#pragma once

#include <QByteArray>

// Asks the session bus, within a bound, whether a bus name has an owner: whether a copy of the
// program already runs. A first copy needs nothing else from the bus before its window is up, so
// this one question goes over a short-lived libdbus connection of its own instead of Qt's D-Bus
// module, whose first use (its connection thread and the connection it keeps) would delay the
// window by a few milliseconds. Works before any application object exists.
namespace NameOwnerQuery {

enum class Owner {
    Owned,    // a process owns the name
    Free,     // no process owns it
    NoAnswer, // no connection to the bus, or no answer within the bound
};

// Asks the bus at `address` (as libdbus takes it) about `name`, waiting at most `boundMs` for each
// of the two answers (the bus's greeting and the question's).
Owner ask(const QByteArray& address, const char* name, int boundMs);

} // namespace NameOwnerQuery
