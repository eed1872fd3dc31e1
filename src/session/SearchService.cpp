#include "SearchService.h"

#include "BusNames.h"
#include "ForwardedRequests.h"
#include "GnomeSearchProvider.h"
#include "KRunnerProvider.h"
#include "NameRequest.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

// After the name is given back, calls that the bus had already routed here are still queued in
// the process; they are answered in this time before the process ends.
constexpr int kLastCallsMs = 100;

} // namespace

std::chrono::milliseconds SearchService::idleFromEnvironment()
{
    bool ok = false;
    const qint64 ms = qEnvironmentVariable("VANTREL_SEARCH_IDLE_MS").toLongLong(&ok);
    if (!ok || ms < 1 || ms > 600000)
        return kDefaultIdle;
    return std::chrono::milliseconds(ms);
}

SearchService::SearchService(QDBusConnection bus, std::chrono::milliseconds idle)
    : m_bus(std::move(bus))
    , m_forward(new ForwardedRequests(m_bus, this))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idle);
    connect(&m_idle, &QTimer::timeout, this, &SearchService::idleOver);
    // The service ends only once a choice on its way has been delivered.
    connect(m_forward, &ForwardedRequests::becameIdle, this, [this] {
        if (!m_idle.isActive())
            idleOver();
    });
}

SearchService::Start SearchService::start(int boundMs)
{
    auto* gnome = new GnomeSearchProvider(*m_forward, this);
    auto* krunner = new KRunnerProvider(*m_forward, this);
    connect(gnome, &GnomeSearchProvider::called, this, &SearchService::inUse);
    connect(krunner, &KRunnerProvider::called, this, &SearchService::inUse);
    if (!m_bus.isConnected() ||
        !m_bus.registerObject(BusNames::gnomeSearchPath(), gnome,
                              QDBusConnection::ExportAllSlots) ||
        !m_bus.registerObject(BusNames::krunnerPath(), krunner, QDBusConnection::ExportAllSlots))
        return Start::Unusable;
    switch (NameRequest::request(m_bus, BusNames::searchService(), boundMs)) {
    case NameRequest::Answer::Owner:
        break;
    case NameRequest::Answer::Taken:
        return Start::Taken;
    case NameRequest::Answer::Unusable:
        return Start::Unusable;
    }
    m_idle.start();
    return Start::Owner;
}

void SearchService::inUse()
{
    if (!m_ending)
        m_idle.start();
}

void SearchService::idleOver()
{
    if (m_ending || !m_forward->isIdle())
        return; // ends once the choice on its way is delivered (becameIdle)
    giveNameBack();
}

void SearchService::giveNameBack()
{
    m_ending = true;
    QDBusMessage release = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
    release << BusNames::searchService();
    // From the bus's answer on, new calls go to a service the bus starts anew; those it routed
    // here before are in this process's queue already, and are answered before it ends.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(release, 500), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        QTimer::singleShot(kLastCallsMs, this, [this] {
            if (m_forward->isIdle())
                emit finished();
            else
                connect(m_forward, &ForwardedRequests::becameIdle, this, &SearchService::finished);
        });
    });
}
