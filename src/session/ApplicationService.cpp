#include "ApplicationService.h"

#include "BusNames.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

ApplicationService::ApplicationService() = default;

ApplicationService::Registration ApplicationService::registerOn(QDBusConnection bus, int boundMs)
{
    if (!bus.isConnected() ||
        !bus.registerObject(BusNames::path(), this, QDBusConnection::ExportAllSlots))
        return Registration::Unusable;
    // RequestName with DBUS_NAME_FLAG_DO_NOT_QUEUE: the name now, or not at all.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << BusNames::service() << 4u;
    const QDBusMessage reply = bus.call(request, QDBus::Block, boundMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const uint answer = reply.arguments().constFirst().toUInt();
        if (answer == 1 || answer == 4) // primary owner, or already the owner
            return Registration::Owner;
        if (answer == 3) // exists
            return Registration::Taken;
    }
    bus.unregisterObject(BusNames::path());
    return Registration::Unusable;
}

void ApplicationService::setRequests(OutsideRequests* requests)
{
    m_requests = requests;
    if (m_early && m_requests) {
        const Early early = *m_early;
        m_early.reset();
        carryOut(early);
    }
}

void ApplicationService::Activate(const QVariantMap& platformData)
{
    deliver({std::nullopt, false, frontOf(platformData)});
}

void ApplicationService::Open(const QStringList& uris, const QVariantMap& platformData)
{
    Q_UNUSED(uris);
    deliver({std::nullopt, false, frontOf(platformData)});
}

void ApplicationService::ActivateAction(const QString& action, const QVariantList& parameter,
                                        const QVariantMap& platformData)
{
    if (action == BusNames::showTerm()) {
        // One string; it may arrive wrapped in a variant, as "av" carries it.
        QVariant term = parameter.value(0);
        if (term.metaType() == QMetaType::fromType<QDBusVariant>())
            term = term.value<QDBusVariant>().variant();
        if (parameter.size() != 1 || term.metaType() != QMetaType::fromType<QString>()) {
            refuse(QStringLiteral("show-term takes one string, the term"));
            return;
        }
        deliver({term.toString(), false, frontOf(platformData)});
    } else if (action == BusNames::showSelection()) {
        deliver({std::nullopt, true, frontOf(platformData)});
    } else {
        refuse(QStringLiteral("no such action: %1").arg(action.left(100)));
    }
}

void ApplicationService::deliver(const Early& request)
{
    // Answered at once: the request is carried out once this call has returned, so that a modal
    // loop it opens (the not-found message) holds neither the caller nor the bus's dispatch.
    Early bounded = request;
    if (bounded.term)
        bounded.term = bounded.term->left(OutsideRequests::kLongestTerm);
    QMetaObject::invokeMethod(
        this, [this, bounded] { carryOut(bounded); }, Qt::QueuedConnection);
}

void ApplicationService::carryOut(const Early& request)
{
    if (!m_requests) {
        m_early = request;
        return;
    }
    if (request.selection)
        m_requests->showSelection(request.front);
    else if (request.term)
        m_requests->showTerm(*request.term, request.front);
    else
        m_requests->activate(request.front);
}

OutsideRequests::Front ApplicationService::frontOf(const QVariantMap& platformData)
{
    const auto text = [&](const char* key) {
        const QVariant value = platformData.value(QLatin1String(key));
        return value.metaType() == QMetaType::fromType<QString>() ? value.toString().left(1024)
                                                                  : QString();
    };
    return {text("desktop-startup-id"), text("activation-token")};
}

void ApplicationService::refuse(const QString& why)
{
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, why);
}
