#include "ForwardedRequests.h"

#include "BusNames.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

ForwardedRequests::ForwardedRequests(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

void ForwardedRequests::send(const QString& action, const QString& text,
                             const QVariantMap& platformData)
{
    Request request{action, text, platformData};
    if (m_inFlight) {
        m_waiting = std::move(request);
        return;
    }
    dispatch(request);
}

void ForwardedRequests::dispatch(const Request& request)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(BusNames::service(), BusNames::path(), BusNames::interface(),
                                       QStringLiteral("ActivateAction"));
    call << request.action << QVariantList{QVariant::fromValue(QDBusVariant(request.text))}
         << request.platformData;
    // The bus may start the program for this call: that is how a choice opens the window.
    call.setAutoStartService(true);
    m_inFlight = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAnswerBoundMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        answered();
    });
}

void ForwardedRequests::answered()
{
    // Whatever the answer (a refusal or no copy that could start is no reason to retry), the
    // next request goes.
    m_inFlight = false;
    if (m_waiting) {
        const Request next = std::move(*m_waiting);
        m_waiting.reset();
        dispatch(next);
        return;
    }
    emit becameIdle();
}
