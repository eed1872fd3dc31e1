// Start-up probe of a first copy on a session bus: the steps the program takes before its windows
// when a bus answers (the bounded probe, the question whether a copy already runs), then its own
// start-up, ended at the main window's first paint. The program offers itself on the bus only
// after that paint (BusRegistration), as here. Run beside a private bus on which no copy runs.

#include "ApplicationService.h"
#include "BusNames.h"
#include "BusRegistration.h"
#include "FirstPaint.h"
#include "NameOwnerQuery.h"
#include "PrinterSearch.h"
#include "RunningCopy.h"
#include "SessionBusProbe.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "Vantrel.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    constexpr int kBoundMs = 500;
    const RunningCopy::Request request = RunningCopy::fromEnvironment(std::nullopt, false);
    if (SessionBusProbe::probe({}, std::chrono::milliseconds(400)) !=
            SessionBusProbe::Result::Answers ||
        NameOwnerQuery::ask(SessionBusProbe::sessionAddress(), BusNames::service().toLatin1(),
                            kBoundMs) != NameOwnerQuery::Owner::Free) {
        std::fputs("startup_bus_probe: needs a session bus on which no copy runs\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    ApplicationService service;
    FirstPaint painted;
    SystemDialogs dialogs;
    PrinterSearch printers;
    const StartedProgram program = startVantrel(dialogs, printers);
    service.setRequests(program.requests);
    new BusRegistration(service, *program.main, request, kBoundMs);
    return QApplication::exec();
}
