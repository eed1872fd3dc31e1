/*
 * Hands a command-line request to a running copy with one blocking method call. The call goes over
 * a short-lived, named session-bus connection of its own, and its reply or error name is sorted
 * into a HandOver. fromEnvironment only gathers the request and the two activation values from the
 * environment.
 */
#include "RunningCopy.h"

#include "BusNames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace RunningCopy {

HandOver handOver(const Request& request, int boundMs, QString* error)
{
    // A connection of its own, made and dropped here: QDBusConnection::sessionBus() belongs to
    // the application object, which does not exist yet.
    const QString name = QStringLiteral("vantrel-hand-over");
    // Stays NoAnswer when the connection fails, when the call times out, or when the error is not
    // one of those tested below.
    HandOver result = HandOver::NoAnswer;
    {
        // The connection lives only in this block, so it is gone before disconnectFromBus drops
        // the named connection.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) {
            QVariantMap platformData;
            if (!request.startupId.isEmpty())
                platformData.insert(QStringLiteral("desktop-startup-id"), request.startupId);
            if (!request.activationToken.isEmpty())
                platformData.insert(QStringLiteral("activation-token"), request.activationToken);
            // A term gives ActivateAction(showTerm, [term], data). The selection alone gives
            // ActivateAction(showSelection, [], data). Neither gives Activate(data). With both
            // set, the selection wins, because it is tested first.
            const bool action = request.term || request.selection;
            QDBusMessage call = QDBusMessage::createMethodCall(
                BusNames::service(), BusNames::path(), BusNames::interface(),
                action ? QStringLiteral("ActivateAction") : QStringLiteral("Activate"));
            if (request.selection)
                call << BusNames::showSelection() << QVariantList();
            else if (request.term)
                call << BusNames::showTerm()
                     << QVariantList{QVariant::fromValue(QDBusVariant(*request.term))};
            call << platformData;
            // Only a running copy answers: the bus must not start one for this call.
            call.setAutoStartService(false);
            const QDBusMessage reply = bus.call(call, QDBus::Block, boundMs);
            if (reply.type() == QDBusMessage::ReplyMessage) {
                result = HandOver::Done;
            } else if (reply.errorName() ==
                           QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                       reply.errorName() ==
                           QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
                // Either error means that no process owns the service name, since autostart is
                // off.
                result = HandOver::NoneRuns;
            } else if (reply.errorName() ==
                       QLatin1String("org.freedesktop.DBus.Error.InvalidArgs")) {
                // The running copy turned the action or its parameter down; its message is kept
                // for the caller.
                result = HandOver::Refused;
                if (error)
                    *error = reply.errorMessage();
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return result;
}

Request fromEnvironment(const std::optional<QString>& term, bool selection)
{
    Request request;
    request.term = term;
    request.selection = selection;
    request.startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    request.activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return request;
}

} // namespace RunningCopy
