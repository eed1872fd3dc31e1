/*
 * Asks the bus daemon for a name through its RequestName method, never queuing, waits at most the
 * bound, and turns the numeric reply into an Answer.
 */
#include "NameRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace NameRequest {

Answer request(QDBusConnection& bus, const QString& name, int boundMs)
{
    // The RequestName flag and reply codes as the D-Bus specification numbers them.
    constexpr uint kDoNotQueue = 4;
    constexpr uint kPrimaryOwner = 1;
    constexpr uint kExists = 3;
    constexpr uint kAlreadyOwner = 4;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    call << name << kDoNotQueue;
    const QDBusMessage reply = bus.call(call, QDBus::Block, boundMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Answer::Unusable;
    const uint answer = reply.arguments().constFirst().toUInt();
    if (answer == kPrimaryOwner || answer == kAlreadyOwner)
        return Answer::Owner;
    // Any other code, such as 2 (queued), counts as Unusable.
    return answer == kExists ? Answer::Taken : Answer::Unusable;
}

} // namespace NameRequest
