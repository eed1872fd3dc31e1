/*
 * Defers this copy's bid for the bus name until the main window has painted once. If another
 * process already owns the name, this copy hands its own request over and emits handedOver.
 */
#include "BusRegistration.h"

#include "AfterFirstPaint.h"
#include "ApplicationService.h"

#include <QDBusConnection>
#include <QPointer>
#include <QWidget>

BusRegistration::BusRegistration(ApplicationService& service, QWidget& main,
                                 RunningCopy::Request request, int boundMs)
    : QObject(&main)
    , m_service(service)
    , m_request(std::move(request))
    , m_boundMs(boundMs)
{
    // This object is a child of main, so it can be destroyed before the first paint; the QPointer
    // turns the late callback into a no-op.
    AfterFirstPaint::call(main, [self = QPointer(this)] {
        if (self)
            self->registerNow();
    });
}

void BusRegistration::registerNow()
{
    switch (m_service.registerOn(QDBusConnection::sessionBus(), m_boundMs)) {
    case ApplicationService::Registration::Taken:
        // Only a completed hand-over emits the signal. A failed hand-over leaves this copy running
        // without the name.
        if (RunningCopy::handOver(m_request, m_boundMs) == RunningCopy::HandOver::Done)
            emit handedOver();
        break;
    case ApplicationService::Registration::Owner:
    case ApplicationService::Registration::Unusable:
        break;
    }
}
