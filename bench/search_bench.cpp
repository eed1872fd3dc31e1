// Search service benchmark: a query's round trip over the session bus, as GNOME Shell and KRunner
// make it, from the call to its answer, RUNS times each: GetInitialResultSet(['scs']) (checked to
// give SCSI first) and Match("scs"). The first call lets the bus start the service from its
// service file and is not counted. Prints "gnome_ms MEDIAN", "gnome_max_ms MAX" and the same for
// "krunner".
// Usage: bench_search RUNS (with DBUS_SESSION_BUS_ADDRESS naming a private bus whose service
// folder holds the search service's file)

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QDBusMessage query(const QString& path, const QString& interface, const QString& method,
                   const QVariant& argument)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("jp.vantrel.Yougo.SearchProvider"), path, interface, method);
    call << argument;
    return call;
}

// The median and the largest of RUNS round trips of `call`, in ms; nothing when an answer fails
// `check`.
bool measure(const QDBusMessage& call, int runs, bool (*check)(const QDBusMessage&), double& median,
             double& largest)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (!check(reply))
            return false;
    }
    std::sort(times.begin(), times.end());
    median = times[times.size() / 2];
    largest = times.back();
    return true;
}

bool scsiFirst(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).toStringList().value(0) == QLatin1String("SCSI");
}

bool answered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_search RUNS\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const QDBusMessage gnome =
        query(QStringLiteral("/jp/vantrel/Yougo/SearchProvider"),
              QStringLiteral("org.gnome.Shell.SearchProvider2"),
              QStringLiteral("GetInitialResultSet"), QStringList{QStringLiteral("scs")});
    const QDBusMessage krunner =
        query(QStringLiteral("/jp/vantrel/Yougo/KRunner"), QStringLiteral("org.kde.krunner1"),
              QStringLiteral("Match"), QStringLiteral("scs"));

    // The bus starts the service for the first call.
    if (!scsiFirst(QDBusConnection::sessionBus().call(gnome, QDBus::Block, 20000))) {
        std::fprintf(stderr, "bench_search: the search service did not answer\n");
        return 1;
    }
    double median = 0;
    double largest = 0;
    if (!measure(gnome, runs, scsiFirst, median, largest)) {
        std::fprintf(stderr,
                     "bench_search: GetInitialResultSet(['scs']) did not give SCSI first\n");
        return 1;
    }
    std::printf("gnome_ms %.4f\ngnome_max_ms %.4f\n", median, largest);
    if (!measure(krunner, runs, answered, median, largest)) {
        std::fprintf(stderr, "bench_search: Match(\"scs\") failed\n");
        return 1;
    }
    std::printf("krunner_ms %.4f\nkrunner_max_ms %.4f\n", median, largest);
    return 0;
}
