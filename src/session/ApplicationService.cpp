/*
 * Exports the org.freedesktop.Application slots and claims the bus name. Each call is turned into
 * an Early request, cut to length, and carried out later from the event loop. A request that
 * arrives before setRequests is stored and replayed when the target is set.
 */
#include "ApplicationService.h"

#include "BusNames.h"
#include "NameRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

ApplicationService::ApplicationService() = default;

ApplicationService::Registration ApplicationService::registerOn(QDBusConnection bus, int boundMs)
{
    // The object is exported before the name is requested, so a caller that sees the name can
    // already reach the path.
    if (!bus.isConnected() ||
        !bus.registerObject(BusNames::path(), this, QDBusConnection::ExportAllSlots))
        return Registration::Unusable;
    switch (NameRequest::request(bus, BusNames::service(), boundMs)) {
    case NameRequest::Answer::Owner:
        return Registration::Owner;
    case NameRequest::Answer::Taken:
        return Registration::Taken;
    case NameRequest::Answer::Unusable:
        break;
    }
    // The path is withdrawn only when the name request is Unusable. When the name is Taken, the
    // object stays exported.
    bus.unregisterObject(BusNames::path());
    return Registration::Unusable;
}

void ApplicationService::setRequests(OutsideRequests* requests)
{
    m_requests = requests;
    if (m_early && m_requests) {
        // The request is copied before the reset, because reset destroys the stored value that
        // carryOut would otherwise read.
        const Early early = *m_early;
        m_early.reset();
        carryOut(early);
    }
}

void ApplicationService::Activate(const QVariantMap& platformData)
{
    deliver({std::nullopt, false, frontOf(platformData), std::nullopt});
}

void ApplicationService::Open(const QStringList& uris, const QVariantMap& platformData)
{
    // The URIs are ignored, so Open behaves exactly like Activate.
    Q_UNUSED(uris);
    deliver({std::nullopt, false, frontOf(platformData), std::nullopt});
}

void ApplicationService::ActivateAction(const QString& action, const QVariantList& parameter,
                                        const QVariantMap& platformData)
{
    if (action == BusNames::showTerm() || action == BusNames::search()) {
        // One string; it may arrive wrapped in a variant, as "av" carries it.
        QVariant text = parameter.value(0);
        // The variant is unwrapped first, so that a plain string and a string inside a variant
        // pass the same type check.
        if (text.metaType() == QMetaType::fromType<QDBusVariant>())
            text = text.value<QDBusVariant>().variant();
        // With an empty list, value(0) is an invalid QVariant, so the type check fails as well.
        // With two strings, the size check refuses the call.
        if (parameter.size() != 1 || text.metaType() != QMetaType::fromType<QString>()) {
            refuse(action == BusNames::search()
                       ? QStringLiteral("search takes one string, the text for the search box")
                       : QStringLiteral("show-term takes one string, the term"));
            return;
        }
        Early request{std::nullopt, false, frontOf(platformData), std::nullopt};
        if (action == BusNames::search())
            request.searchText = text.toString();
        else
            request.term = text.toString();
        deliver(request);
    } else if (action == BusNames::showSelection()) {
        deliver({std::nullopt, true, frontOf(platformData), std::nullopt});
    } else {
        // Only the first 100 characters of an unknown action name are echoed back in the error.
        refuse(QStringLiteral("no such action: %1").arg(action.left(100)));
    }
}

void ApplicationService::deliver(const Early& request)
{
    // Answered at once: the request is carried out once this call has returned, so that a modal
    // loop it opens (the not-found message) holds neither the caller nor the bus's dispatch.
    Early bounded = request;
    // Both texts are cut to OutsideRequests::kLongestTerm here, before queuing, so the stored
    // early request is bounded too.
    if (bounded.term)
        bounded.term = bounded.term->left(OutsideRequests::kLongestTerm);
    if (bounded.searchText)
        bounded.searchText = bounded.searchText->left(OutsideRequests::kLongestTerm);
    QMetaObject::invokeMethod(
        this, [this, bounded] { carryOut(bounded); }, Qt::QueuedConnection);
}

void ApplicationService::carryOut(const Early& request)
{
    // Only one early request is stored; each new one overwrites it, so the latest call wins.
    if (!m_requests) {
        m_early = request;
        return;
    }
    // Only one field is acted on, in this order: selection first, then search text, then term. A
    // request with none of them just activates the window.
    if (request.selection)
        m_requests->showSelection(request.front);
    else if (request.searchText)
        m_requests->openSearch(*request.searchText, request.front);
    else if (request.term)
        m_requests->showTerm(*request.term, request.front);
    else
        m_requests->activate(request.front);
}

OutsideRequests::Front ApplicationService::frontOf(const QVariantMap& platformData)
{
    const auto text = [&](const char* key) {
        const QVariant value = platformData.value(QLatin1String(key));
        // A value that is missing or not a string yields an empty string. A string is cut to 1024
        // characters.
        return value.metaType() == QMetaType::fromType<QString>() ? value.toString().left(1024)
                                                                  : QString();
    };
    return {text("desktop-startup-id"), text("activation-token")};
}

void ApplicationService::refuse(const QString& why)
{
    // An error reply is sent only inside a D-Bus call. A direct call is refused silently.
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, why);
}
