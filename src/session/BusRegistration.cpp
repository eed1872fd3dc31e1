#include "BusRegistration.h"

#include "ApplicationService.h"

#include <QDBusConnection>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long a main window that is never exposed (shown on no screen, or minimised at once) keeps
// the program off the bus.
constexpr int kUnexposedWaitMs = 1000;

} // namespace

BusRegistration::BusRegistration(ApplicationService& service, QWidget& main,
                                 RunningCopy::Request request, int boundMs)
    : QObject(&main)
    , m_service(service)
    , m_request(std::move(request))
    , m_boundMs(boundMs)
    , m_handle(main.windowHandle())
{
    if (m_handle && !m_handle->isExposed())
        m_handle->installEventFilter(this);
    else
        registerSoon();
    QTimer::singleShot(kUnexposedWaitMs, this, &BusRegistration::registerSoon);
}

bool BusRegistration::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed())
        registerSoon();
    return QObject::eventFilter(watched, event);
}

// Qt paints a newly exposed window while it handles the expose; a queued call runs after that.
void BusRegistration::registerSoon()
{
    if (m_asked)
        return;
    m_asked = true;
    if (m_handle)
        m_handle->removeEventFilter(this);
    QMetaObject::invokeMethod(this, &BusRegistration::registerNow, Qt::QueuedConnection);
}

void BusRegistration::registerNow()
{
    switch (m_service.registerOn(QDBusConnection::sessionBus(), m_boundMs)) {
    case ApplicationService::Registration::Taken:
        if (RunningCopy::handOver(m_request, m_boundMs) == RunningCopy::HandOver::Done)
            emit handedOver();
        break;
    case ApplicationService::Registration::Owner:
    case ApplicationService::Registration::Unusable:
        break;
    }
}
