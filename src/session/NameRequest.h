#pragma once

class QDBusConnection;
class QString;

// Asking the bus for a well-known name, now or not at all (DBUS_NAME_FLAG_DO_NOT_QUEUE): a process
// that does not get it has another to hand its work to, and must not wait in the bus's queue.
namespace NameRequest {

enum class Answer {
    Owner,    // this connection owns the name now (or did already)
    Taken,    // another connection owns it
    Unusable, // the bus refused, or did not answer within the bound
};

Answer request(QDBusConnection& bus, const QString& name, int boundMs);

} // namespace NameRequest
