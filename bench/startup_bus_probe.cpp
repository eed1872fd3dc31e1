// Start-up probe of a first copy on a session bus: the steps the program takes before its windows
// when a bus answers (the bounded probe, the question whether a copy already runs, the service
// offered under the program's name), then its own start-up, ended at the main window's first
// paint. Run beside a private bus on which no copy runs.

#include "ApplicationService.h"
#include "FirstPaint.h"
#include "PrinterSearch.h"
#include "RunningCopy.h"
#include "SessionBusProbe.h"
#include "StartUp.h"
#include "SystemDialogs.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char* argv[])
{
    constexpr int kBoundMs = 500;
    const RunningCopy::Request request = RunningCopy::fromEnvironment(std::nullopt, false);
    if (SessionBusProbe::probe({}, std::chrono::milliseconds(400)) !=
            SessionBusProbe::Result::Answers ||
        RunningCopy::handOver(request, kBoundMs) != RunningCopy::HandOver::NoneRuns) {
        std::fputs("startup_bus_probe: needs a session bus on which no copy runs\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    ApplicationService service;
    if (service.registerOn(QDBusConnection::sessionBus(), kBoundMs) !=
        ApplicationService::Registration::Owner) {
        std::fputs("startup_bus_probe: the program's bus name was not free\n", stderr);
        return 1;
    }
    FirstPaint painted;
    SystemDialogs dialogs;
    PrinterSearch printers;
    const StartedProgram program = startVantrel(dialogs, printers);
    service.setRequests(program.requests);
    return QApplication::exec();
}
