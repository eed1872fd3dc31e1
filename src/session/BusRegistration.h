#pragma once

#include "RunningCopy.h"

#include <QObject>

class ApplicationService;
class QWidget;

// Offers the first copy on the session bus once its main window is on the screen, so that the
// window's first paint does not wait for Qt's D-Bus connection (AfterFirstPaint). Two copies
// started at the same moment can both find no copy running; the one that then finds the name
// taken hands its own request over to the other and ends, so the session keeps one copy.
class BusRegistration : public QObject {
    Q_OBJECT
public:
    // A child of `main`; `service` must outlive it.
    BusRegistration(ApplicationService& service, QWidget& main, RunningCopy::Request request,
                    int boundMs);

signals:
    // This copy lost the race for the name, and the winner took its request: it is to end.
    void handedOver();

private:
    void registerNow();

    ApplicationService& m_service;
    RunningCopy::Request m_request;
    int m_boundMs;
};
