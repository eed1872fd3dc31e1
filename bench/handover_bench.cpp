// Hand-over benchmark: the running program (its own start-up, offered on the session bus as the
// program offers itself) and, RUNS times, a later `vantrel TERM` started as a new process, timed
// from its start to the term on show in the running main window. The terms alternate, so each
// run changes what is on show. Prints "handover_ms MEDIAN" and "handover_max_ms MAX".
// Usage: bench_handover PROGRAM RUNS (with DBUS_SESSION_BUS_ADDRESS naming a private bus)

#include "ApplicationService.h"
#include "PrinterSearch.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "Vantrel.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_handover PROGRAM RUNS\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, std::atoi(argv[2]));

    SystemDialogs dialogs;
    PrinterSearch printers;
    const StartedProgram started = startVantrel(dialogs, printers);
    ApplicationService service;
    if (service.registerOn(QDBusConnection::sessionBus(), 500) !=
        ApplicationService::Registration::Owner) {
        std::fprintf(stderr, "bench_handover: the bus name is not ours\n");
        return 1;
    }
    service.setRequests(started.requests);
    auto* headword = started.main->findChild<QLineEdit*>(QStringLiteral("Word"));

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const QString term = run % 2 ? QStringLiteral("CAD") : QStringLiteral("SCSI");
        QProcess later;
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        later.start(program, {term});
        while (headword->text() != term && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double ms = clock.nsecsElapsed() / 1e6;
        later.waitForFinished(10000);
        if (headword->text() != term || later.exitCode() != 0) {
            std::fprintf(stderr, "bench_handover: %s was not handed over\n", qPrintable(term));
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("handover_ms %.1f\nhandover_max_ms %.1f\n", median, times.back());
    return 0;
}
