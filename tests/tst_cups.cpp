// Real print queues: the program's print path, with the printer chosen in the dialog, against a
// CUPS scheduler of the test's own (own configuration, socket, spool and logs; the system's CUPS
// is never touched). A job counts as printed only when CUPS took it whole; every other outcome
// shows the print failure message once and leaves no job and no partial file behind.

#include "PdfText.h"
#include "PrintServerCheck.h"
#include "ProgramFixture.h"
#include "TestEnvironment.h"
#include "Watchdog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintEngine>
#include <QProcess>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

const QString kQueue = QStringLiteral("VantrelTest");

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll()).trimmed();
}

// A CUPS scheduler that only this test talks to: everything it keeps lies in one scratch folder,
// and it listens on a socket file there. It goes when the test process goes, however that ends.
class PrivateCups {
public:
    ~PrivateCups() { stop(); }

    // Starts the scheduler; returns why it could not, or nothing.
    QString start()
    {
        if (!m_dir.isValid())
            return "no scratch folder";
        // The filters run as the scheduler's unprivileged user and must reach the spool.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther);
        const QDir dir(m_dir.path());
        for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "out"})
            dir.mkpath(sub);
        if (!write("conf/cupsd.conf", QStringLiteral("LogLevel info\n"
                                                     "Listen %1\n"
                                                     "Browsing No\n"
                                                     "WebInterface No\n"
                                                     "DirtyCleanInterval 0\n"
                                                     "<Location />\n"
                                                     "  Order allow,deny\n"
                                                     "  Allow all\n"
                                                     "</Location>\n"
                                                     "<Policy default>\n"
                                                     "  <Limit All>\n"
                                                     "    Order deny,allow\n"
                                                     "  </Limit>\n"
                                                     "</Policy>\n")
                                          .arg(socket())) ||
            !write("conf/cups-files.conf",
                   QStringLiteral("ServerRoot %1/conf\n"
                                  "RequestRoot %1/spool\n"
                                  "TempDir %1/tmp\n"
                                  "CacheDir %1/cache\n"
                                  "StateDir %1/state\n"
                                  "ErrorLog %1/log/error_log\n"
                                  "AccessLog %1/log/access_log\n"
                                  "PageLog %1/log/page_log\n"
                                  "FileDevice Yes\n") // queues write their output into out/
                       .arg(m_dir.path())))
            return "cannot write the scheduler's configuration";

        m_cupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        m_cupsd.setArguments(
            {"-f", "-c", path("conf/cupsd.conf"), "-s", path("conf/cups-files.conf")});
        m_cupsd.setStandardOutputFile(QProcess::nullDevice());
        m_cupsd.setStandardErrorFile(path("log/stderr"));
        m_cupsd.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_cupsd.start();
        if (!m_cupsd.waitForStarted(10000))
            return "cupsd did not start: " + m_cupsd.errorString();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && m_cupsd.state() == QProcess::Running) {
            if (lp("lpstat", {"-r"}).contains("scheduler is running"))
                return {};
            QTest::qWait(100);
        }
        const QString why = "the scheduler did not come up: " + log();
        stop();
        return why;
    }

    void stop()
    {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    bool running() const { return m_cupsd.state() == QProcess::Running; }
    QString socket() const { return path("cups.sock"); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // One of CUPS's command-line tools, run against this scheduler.
    QString lp(const QString& tool, const QStringList& arguments, int* exitCode = nullptr) const
    {
        return run(tool, QStringList{"-h", socket()} + arguments, exitCode);
    }

    // The jobs not yet completed, one line each.
    QStringList pendingJobs() const { return lp("lpstat", {"-o"}).split('\n', Qt::SkipEmptyParts); }

    // The ids of the jobs not yet completed.
    QList<int> pendingJobIds() const
    {
        QList<int> ids;
        for (const QString& line : pendingJobs())
            ids.append(line.section(' ', 0, 0).section('-', -1).toInt());
        return ids;
    }

    // The job's attributes as the scheduler recorded them, each as text ("sides" →
    // "two-sided-long-edge", "copies" → "2", "Collate" → "true"), asked over IPP as ipptool
    // would. The scheduler keeps a driver's own options ("ColorModel", "Collate") with the job
    // but answers "all" without them: those come only when asked for by `names`.
    QMap<QString, QString> jobAttributes(int id, const QStringList& names = {}) const
    {
        QMap<QString, QString> attributes;
        http_t* http = httpConnect2(QFile::encodeName(socket()).constData(), 0, nullptr, AF_LOCAL,
                                    HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
        if (!http)
            return attributes;
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     ("ipp://localhost/printers/" + kQueue.toUtf8()).constData());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        // The owner sees the job's name, which the scheduler keeps private from others.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        QList<QByteArray> requestedNames{"all", "job-name"};
        for (const QString& name : names)
            requestedNames.append(name.toUtf8());
        QList<const char*> requested;
        for (const QByteArray& name : std::as_const(requestedNames))
            requested.append(name.constData());
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(requested.size()), nullptr, requested.constData());
        ipp_t* response = cupsDoRequest(http, request, "/");
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            // The job's own attributes, and the ones it was created with ("job-name").
            if (ippGetGroupTag(a) == IPP_TAG_PRINTER || !ippGetName(a))
                continue;
            char value[2048];
            ippAttributeString(a, value, sizeof value);
            const QString name = QString::fromUtf8(ippGetName(a));
            if (!attributes.contains(name))
                attributes.insert(name, QString::fromUtf8(value));
        }
        ippDelete(response);
        httpClose(http);
        return attributes;
    }

    QString log() const
    {
        QFile file(path("log/error_log"));
        file.open(QIODevice::ReadOnly);
        QFile err(path("log/stderr"));
        err.open(QIODevice::ReadOnly);
        return QString::fromUtf8(err.readAll() + file.readAll().right(3000));
    }

private:
    bool write(const QString& name, const QString& text) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
};

// A small tmpfs, mounted on a folder while the object lives.
class FullDisk {
public:
    explicit FullDisk(const QString& mountPoint)
        : m_path(mountPoint)
    {
        m_made = QDir().mkdir(m_path);
        int status = 0;
        m_why =
            run("mount", {"-t", "tmpfs", "-o", "size=256k,mode=0755", "tmpfs", m_path}, &status);
        m_mounted = status == 0;
    }
    ~FullDisk()
    {
        int status = 0;
        if (m_mounted)
            run("umount", {m_path}, &status);
        if (m_mounted && status != 0)
            run("umount", {"-l", m_path}); // still held open by the scheduler: detach it
        if (m_made)
            QDir().rmdir(m_path);
    }

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_path; }

    // Writes a file of `bytes` bytes onto the disk; true when all of them fit.
    bool put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_path + '/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    }

    // Fills the disk with one file, up to `keepFree` bytes (in blocks of 4 KiB).
    void fill(qint64 keepFree = 0) const
    {
        QFile file(m_path + "/filler");
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (QStorageInfo(m_path).bytesAvailable() > keepFree &&
               file.write(block) == block.size()) {
        }
    }

private:
    QString m_path;
    QString m_why;
    bool m_made = false;
    bool m_mounted = false;
};

// A print server that accepts every connection and never answers: a Unix socket whose
// connections are accepted as the event loop runs and kept open, unanswered, until it goes.
class SilentServer {
public:
    explicit SilentServer(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0 ||
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 16) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                m_clients.append(client);
        });
    }
    ~SilentServer()
    {
        m_notifier.reset();
        for (const int client : std::as_const(m_clients))
            ::close(client);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool listening() const { return m_notifier != nullptr; }
    int accepted() const { return int(m_clients.size()); }

private:
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<int> m_clients;
};

// A slow but working print server: a Unix socket that passes everything on to the real
// scheduler, holding back each answer (the first data after a request) by `delay`. It runs on a
// thread of its own, so that it answers while the program's thread is busy.
class SlowProxy {
public:
    SlowProxy(const QString& path, const QString& scheduler, std::chrono::milliseconds delay)
        : m_scheduler(scheduler)
        , m_delay(delay)
    {
        m_listener = listenOn(path);
        if (m_listener >= 0 && ::pipe2(m_stop, O_CLOEXEC) == 0)
            m_thread = std::thread([this] { serve(); });
    }
    ~SlowProxy()
    {
        if (m_thread.joinable()) {
            ::write(m_stop[1], "x", 1);
            m_thread.join();
        }
        for (const int fd : {m_listener, m_stop[0], m_stop[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool listening() const { return m_thread.joinable(); }
    int connections() const { return m_connections; }

private:
    static sockaddr_un addressOf(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::copy_n(name.begin(), qMin(name.size(), qsizetype(sizeof address.sun_path) - 1),
                    address.sun_path);
        return address;
    }
    static int listenOn(const QString& path)
    {
        const sockaddr_un address = addressOf(path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 &&
            (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
             ::listen(fd, 16) != 0)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // One client and its connection to the scheduler; `answering` is false until the scheduler
    // sends the first data after the client's last.
    struct Pair {
        int client;
        int server;
        bool answering;
    };

    void serve()
    {
        QList<Pair> pairs;
        char buffer[65536];
        for (;;) {
            QList<pollfd> fds{{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const Pair& pair : std::as_const(pairs)) {
                fds.append({pair.client, POLLIN, 0});
                fds.append({pair.server, POLLIN, 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR)
                break;
            if (fds[0].revents)
                break;
            // Only the pairs that were polled have entries in fds; one accepted now waits for
            // the next round.
            const qsizetype polled = pairs.size();
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                const sockaddr_un address = addressOf(m_scheduler);
                const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (client >= 0 && server >= 0 &&
                    ::connect(server, reinterpret_cast<const sockaddr*>(&address),
                              sizeof address) == 0) {
                    pairs.append({client, server, false});
                    ++m_connections;
                } else {
                    ::close(client);
                    ::close(server);
                }
            }
            for (qsizetype i = polled - 1; i >= 0; --i) {
                Pair& pair = pairs[i];
                bool closed = false;
                if (fds[2 + 2 * i].revents) {
                    const ssize_t n = ::read(pair.client, buffer, sizeof buffer);
                    closed = n <= 0 || ::write(pair.server, buffer, size_t(n)) != n;
                    pair.answering = false;
                }
                if (!closed && fds[3 + 2 * i].revents) {
                    if (!pair.answering)
                        std::this_thread::sleep_for(m_delay);
                    pair.answering = true;
                    const ssize_t n = ::read(pair.server, buffer, sizeof buffer);
                    closed = n <= 0 || ::write(pair.client, buffer, size_t(n)) != n;
                }
                if (closed) {
                    ::close(pair.client);
                    ::close(pair.server);
                    pairs.removeAt(i);
                }
            }
        }
        for (const Pair& pair : std::as_const(pairs)) {
            ::close(pair.client);
            ::close(pair.server);
        }
    }

    QString m_scheduler;
    std::chrono::milliseconds m_delay;
    std::atomic<int> m_connections = 0;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

// Points libcups's server choice at `server` while the object lives; libcups reads it anew on
// every thread that first asks, as the program's print server check does.
class ServerChoice {
public:
    explicit ServerChoice(const QString& server)
        : m_old(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", server.toLocal8Bit());
    }
    ~ServerChoice() { qputenv("CUPS_SERVER", m_old); }

private:
    QByteArray m_old;
};

// What a test sees of the event loop while a command is at work: timer ticks, and paint events
// of a field that each tick asks to repaint.
class LoopWitness : public QObject {
public:
    explicit LoopWitness(QWidget* field)
        : m_field(field)
    {
        field->installEventFilter(this);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            ++ticks;
            m_field->update();
            if (onTick)
                onTick(ticks);
        });
        m_timer.start();
    }
    int ticks = 0;
    int paints = 0;
    std::function<void(int)> onTick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_field && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget* m_field;
    QTimer m_timer;
};

enum class Server {
    NeverAnswers, // accepts the connection and stays silent
    NoQueue,      // a working scheduler without any queue
    NoScheduler,  // nothing listens where libcups looks
};

enum class Target {
    HardLinks,  // a PDF with a second hard link
    OtherOwner, // nobody's PDF, mode 0640
    Fifo,       // a special file, refused
};

enum class Case {
    WorkingQueue,
    SlowServer,
    StoppedQueue,
    RejectingQueue,
    QueueRemovedAfterDialog,
    SchedulerGoneAfterDialog,
    TemporaryFolderFull,
    SchedulerSpoolFull,
    FileOnFullDisk,
};

// What the user picks in the print dialog; what is not given stays as the dialog offers it for
// the destination.
struct DialogChoice {
    DialogChoice() = default;
    DialogChoice(const QString& destination, std::optional<QPrinter::DuplexMode> duplex,
                 std::optional<QPageSize::PageSizeId> paper, QPageLayout::Orientation orientation,
                 int copies, std::optional<bool> collate = {},
                 std::optional<QPrinter::ColorMode> color = {})
        : destination(destination)
        , duplex(duplex)
        , paper(paper)
        , orientation(orientation)
        , copies(copies)
        , collate(collate)
        , color(color)
    {
    }
    QString destination; // a queue, or "queue/instance"
    std::optional<QPrinter::DuplexMode> duplex;
    std::optional<QPageSize::PageSizeId> paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    std::optional<bool> collate;
    std::optional<QPrinter::ColorMode> color;
};

// The queue's driver with two-sided printing added, so that the dialog offers both edges.
const char kDuplexOption[] = "*OpenUI *Duplex/2-Sided Printing: PickOne\n"
                             "*OrderDependency: 10 AnySetup *Duplex\n"
                             "*DefaultDuplex: None\n"
                             "*Duplex None/Off: \"\"\n"
                             "*Duplex DuplexNoTumble/Long Edge: \"\"\n"
                             "*Duplex DuplexTumble/Short Edge: \"\"\n"
                             "*CloseUI: *Duplex\n";

} // namespace

Q_DECLARE_METATYPE(DialogChoice)
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Server)
Q_DECLARE_METATYPE(Target)

class CupsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void print_data();
    void print();
    void noPrinter_data();
    void noPrinter();
    void exitWhileWaiting();
    void printToFile_data();
    void printToFile();
    void jobAttributes_data();
    void jobAttributes();

private:
    PrivateCups m_cups;
};

void CupsTest::initTestCase()
{
    const QString why = m_cups.start();
    if (!why.isEmpty()) {
        if (runningUnderCi())
            QFAIL(qPrintable("CI must run the CUPS test: " + why));
        QSKIP(qPrintable("no CUPS scheduler of its own can run here: " + why));
    }
    // Qt's print support and libcups ask this scheduler, and only this one, and read the saved
    // options of instances from its configuration, not from the system's.
    qputenv("CUPS_SERVER", m_cups.socket().toLocal8Bit());
    qputenv("CUPS_SERVERROOT", m_cups.path("conf").toLocal8Bit());
}

void CupsTest::init()
{
    if (!m_cups.running()) {
        const QString why = m_cups.start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    // A fresh queue for every case, writing what it prints into out/.
    const QString ppd = m_cups.lp("lpinfo", {"-m"})
                            .split('\n')
                            .filter("Generic-PDF_Printer-PDF.ppd")
                            .value(0)
                            .section(' ', 0, 0);
    QVERIFY2(!ppd.isEmpty(), "the generic PDF printer driver of cups-filters is not installed");
    QFile::remove(m_cups.path("out/printed.pdf"));
    int status = 0;
    const QString out = m_cups.lp(
        "lpadmin",
        {"-p", kQueue, "-E", "-v", "file://" + m_cups.path("out/printed.pdf"), "-m", ppd}, &status);
    QVERIFY2(status == 0, qPrintable(out));
}

void CupsTest::cleanup()
{
    QFile::remove(m_cups.path("conf/lpoptions"));
    if (!m_cups.running())
        return;
    m_cups.lp("cancel", {"-a", "-x"});
    m_cups.lp("lpadmin", {"-x", kQueue});
}

void CupsTest::cleanupTestCase()
{
    m_cups.stop();
}

void CupsTest::print_data()
{
    QTest::addColumn<Case>("situation");
    QTest::addColumn<bool>("accepted"); // CUPS takes the job, and no message shows

    // The scheduler's restart comes first, so the cases after it print over new connections.
    QTest::newRow("scheduler gone after the dialog") << Case::SchedulerGoneAfterDialog << false;
    QTest::newRow("working queue") << Case::WorkingQueue << true;
    // Each answer a second late: the list of printers and the job still go through.
    QTest::newRow("slow but working server") << Case::SlowServer << true;
    QTest::newRow("stopped queue: the job waits") << Case::StoppedQueue << true;
    QTest::newRow("queue rejects jobs") << Case::RejectingQueue << false;
    QTest::newRow("queue removed after the dialog") << Case::QueueRemovedAfterDialog << false;
    QTest::newRow("temporary folder on a full disk") << Case::TemporaryFolderFull << false;
    // CUPS creates the job but has no room for its document.
    QTest::newRow("scheduler's spool on a full disk") << Case::SchedulerSpoolFull << false;
    QTest::newRow("print to a file on a full disk") << Case::FileOnFullDisk << false;
}

void CupsTest::print()
{
    QFETCH(Case, situation);
    QFETCH(bool, accepted);

    std::unique_ptr<FullDisk> disk;
    if (situation == Case::TemporaryFolderFull || situation == Case::FileOnFullDisk ||
        situation == Case::SchedulerSpoolFull) {
        if (geteuid() != 0) {
            if (runningUnderCi())
                QFAIL("CI runs as root and must mount the full disk");
            QSKIP("mounting a small full disk needs root");
        }
        disk = std::make_unique<FullDisk>(
            m_cups.path(situation == Case::SchedulerSpoolFull ? "spool" : "full"));
        QVERIFY2(disk->mounted(), qPrintable("cannot mount a tmpfs: " + disk->why()));
    }
    const QByteArray oldPdf = "%PDF-1.4\n% the file that was there before\n";
    if (situation == Case::FileOnFullDisk)
        QVERIFY(disk->put("old.pdf", oldPdf));
    // The spool keeps room for the job's own record, not for its document.
    if (disk)
        disk->fill(situation == Case::SchedulerSpoolFull ? 8192 : 0);

    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const auto restoreTmpdir = qScopeGuard([&] {
        if (hadTmpdir)
            qputenv("TMPDIR", tmpdir);
        else
            qunsetenv("TMPDIR");
    });
    if (situation == Case::TemporaryFolderFull)
        qputenv("TMPDIR", disk->path().toLocal8Bit());

    if (situation == Case::StoppedQueue)
        m_cups.lp("cupsdisable", {kQueue});
    if (situation == Case::RejectingQueue)
        m_cups.lp("cupsreject", {kQueue});

    QTemporaryDir scratch;
    std::unique_ptr<SlowProxy> proxy;
    std::unique_ptr<ServerChoice> choice;
    if (situation == Case::SlowServer) {
        proxy = std::make_unique<SlowProxy>(scratch.filePath("slow.sock"), m_cups.socket(),
                                            std::chrono::milliseconds(1000));
        QVERIFY(proxy->listening());
        choice = std::make_unique<ServerChoice>(scratch.filePath("slow.sock"));
    }

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"SIMM"));
    p.dialogs.printerInstalled.reset(); // the program asks the scheduler itself
    p.dialogs.acceptPrint = true;
    QString chosen;
    p.dialogs.choosePrinterWith = [&](QPrinter& printer) {
        if (situation == Case::FileOnFullDisk) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(disk->path() + "/old.pdf");
            return;
        }
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(kQueue);
        chosen = printer.printerName();
        // What happens between the user's choice and the submission.
        if (situation == Case::QueueRemovedAfterDialog)
            m_cups.lp("lpadmin", {"-x", kQueue});
        if (situation == Case::SchedulerGoneAfterDialog)
            m_cups.stop();
    };
    p.action("print")->trigger();
    if (situation != Case::FileOnFullDisk)
        QCOMPARE(chosen, kQueue);

    if (!accepted) {
        QCOMPARE(p.dialogs.messages.size(), 1);
        QCOMPARE(p.dialogs.messages[0].title, "Vantrel印刷");
        QCOMPARE(p.dialogs.messages[0].text, "印刷処理を中断します");
        if (m_cups.running())
            QVERIFY2(m_cups.pendingJobs().isEmpty(), qPrintable(m_cups.pendingJobs().join('\n')));
        if (disk && situation != Case::SchedulerSpoolFull) {
            // Nothing half-written is left on the full disk, and the old file is as it was.
            QStringList expected{"filler"};
            if (situation == Case::FileOnFullDisk)
                expected.append("old.pdf");
            QCOMPARE(QDir(disk->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                     expected);
        }
        if (situation == Case::FileOnFullDisk) {
            QFile old(disk->path() + "/old.pdf");
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), oldPdf);
        }
        return;
    }

    QVERIFY2(p.dialogs.messages.isEmpty(), qPrintable(m_cups.log()));
    if (proxy) // the check for printers and the job each came through the slow server
        QVERIFY(proxy->connections() >= 2);
    if (situation == Case::StoppedQueue) {
        QCOMPARE(m_cups.pendingJobs().size(), 1); // waits in the queue until it is started
        return;
    }

    // One job, completed, whose PDF holds the one page of the term on show.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && !m_cups.pendingJobs().isEmpty())
        QTest::qWait(200);
    QVERIFY2(m_cups.pendingJobs().isEmpty(), qPrintable(m_cups.log()));
    QCOMPARE(m_cups.lp("lpstat", {"-W", "completed", "-o", kQueue})
                 .split('\n', Qt::SkipEmptyParts)
                 .size(),
             1);
    const QString pdf = m_cups.path("out/printed.pdf");
    QVERIFY2(QFile::exists(pdf), qPrintable(m_cups.log()));
    QCOMPARE(PdfText::pages(pdf), 1);
    const dictionary::TermEntry* simm = dictionary::findByLabel(u"SIMM");
    QVERIFY(simm);
    // The headword, the reading, then the explanation, wrapped onto further lines.
    const QStringList lines = PdfText::text(pdf).remove('\f').split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), "SIMM");
    QCOMPARE(lines.value(1), toQString(simm->reading));
    // The font draws "～" and "〜" with one glyph, which pdftotext reads back as "〜".
    QCOMPARE(lines.mid(2).join(QString()).remove(' ').replace(u'〜', u'～'),
             toQString(simm->explanation).remove(' '));
}

void CupsTest::noPrinter_data()
{
    QTest::addColumn<Server>("server");
    QTest::newRow("server accepts and never answers") << Server::NeverAnswers;
    QTest::newRow("no queue at all") << Server::NoQueue;
    QTest::newRow("no scheduler") << Server::NoScheduler;
}

// Without a printer to offer, or a server that answers, the print ends with its message and no
// dialog; the window keeps working while the print waits, and a second Ctrl+P then starts
// nothing.
void CupsTest::noPrinter()
{
    QFETCH(Server, server);
    QTemporaryDir scratch;
    std::unique_ptr<SilentServer> silent;
    QString address = m_cups.socket();
    if (server == Server::NeverAnswers) {
        address = scratch.filePath("silent.sock");
        silent = std::make_unique<SilentServer>(address);
        QVERIFY(silent->listening());
    }
    if (server == Server::NoQueue)
        m_cups.lp("lpadmin", {"-x", kQueue});
    if (server == Server::NoScheduler)
        address = scratch.filePath("nothing-here.sock");
    const ServerChoice choice(address);

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.dialogs.printerInstalled.reset(); // ask the server for real
    p.dialogs.acceptPrint = true;
    LoopWitness witness(p.Word());
    witness.onTick = [&p](int tick) {
        if (tick == 4)
            QTest::keyClick(p.main.get(), Qt::Key_P, Qt::ControlModifier);
    };
    {
        Watchdog dog("a print with no printer to offer", std::chrono::seconds(60));
        QTest::keyClick(p.main.get(), Qt::Key_P, Qt::ControlModifier);
    }

    QCOMPARE(p.dialogs.printDialogs, 0);
    QCOMPARE(p.dialogs.printerSearches, 1);
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].title, "Vantrel印刷");
    QCOMPARE(p.dialogs.messages[0].text, "印刷処理を中断します");
    if (server == Server::NeverAnswers) {
        QVERIFY(silent->accepted() >= 1);
        // The loop went on all the while the print waited.
        QVERIFY2(witness.ticks >= 20 && witness.paints >= 10,
                 qPrintable(
                     QStringLiteral("%1 ticks, %2 paints").arg(witness.ticks).arg(witness.paints)));
    }
    QVERIFY(p.main->isEnabled());
}

// Ctrl+E while the print waits for a server that never answers ends the program at once,
// without the print's message.
void CupsTest::exitWhileWaiting()
{
    QTemporaryDir scratch;
    SilentServer silent(scratch.filePath("silent.sock"));
    QVERIFY(silent.listening());
    const ServerChoice choice(scratch.filePath("silent.sock"));
    ProgramFixture p;
    QVERIFY(p.ok());
    p.dialogs.printerInstalled.reset();
    p.dialogs.acceptPrint = true;
    QElapsedTimer clock;
    QTimer::singleShot(0, p.main.get(), [&] {
        clock.start();
        QTest::keyClick(p.main.get(), Qt::Key_P, Qt::ControlModifier);
    });
    QTimer::singleShot(500, p.main.get(),
                       [&] { QTest::keyClick(p.main.get(), Qt::Key_E, Qt::ControlModifier); });
    {
        Watchdog dog("Ctrl+E while a print waits", std::chrono::seconds(60));
        QCOMPARE(QApplication::exec(), 0);
    }
    QVERIFY2(clock.elapsed() < PrintServerCheck::kAnswerLimit.count(),
             qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!p.main->isVisible());
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(p.dialogs.printDialogs, 0);
}

void CupsTest::printToFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("printed");
    QTest::newRow("PDF with two hard links") << Target::HardLinks << true;
    QTest::newRow("another owner's PDF, 0640") << Target::OtherOwner << true;
    QTest::newRow("FIFO") << Target::Fifo << false;
}

// The dialog's file output over an existing file writes into it as the text export does: its
// inode, links, owner, group and mode stay; a special file is refused and left alone.
void CupsTest::printToFile()
{
    QFETCH(Target, target);
    QFETCH(bool, printed);
    if (target == Target::OtherOwner && geteuid() != 0) {
        if (runningUnderCi())
            QFAIL("CI runs as root and must give the file to another owner");
        QSKIP("giving a file to another owner needs root");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("term.pdf");
    const QString twin = dir.filePath("twin.pdf");
    const QByteArray old = "%PDF-1.4\n% the file that was there before\n";
    const QByteArray name = QFile::encodeName(path);
    if (target == Target::Fifo) {
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    if (target == Target::HardLinks)
        QCOMPARE(::link(name.constData(), QFile::encodeName(twin).constData()), 0);
    if (target == Target::OtherOwner) {
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0); // nobody, nogroup
        QCOMPARE(::chmod(name.constData(), 0640), 0);
    }
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"SIMM"));
    p.dialogs.printerInstalled.reset(); // the private scheduler has the test's queue
    p.dialogs.acceptPrint = true;
    p.dialogs.choosePrinterWith = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    };
    p.action("print")->trigger();
    QCOMPARE(p.dialogs.printDialogs, 1);

    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_nlink, before.st_nlink);
    if (!printed) {
        QCOMPARE(p.dialogs.messages.size(), 1);
        QCOMPARE(p.dialogs.messages[0].text, "印刷処理を中断します");
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"term.pdf"});
        return;
    }
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(PdfText::pages(path), 1);
    QVERIFY(PdfText::text(path).startsWith("SIMM\n"));
    if (target == Target::HardLinks) {
        QFile a(path), b(twin);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
    }
}

void CupsTest::jobAttributes_data()
{
    // Options saved for the destination before the dialog (lpoptions -p DESTINATION -o ...):
    // a queue's own defaults, or an instance's options.
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<DialogChoice>("choice");
    QTest::addColumn<QStringList>("expected"); // attributes of the job as the scheduler has them

    const QString queue = kQueue;
    const QString instance = kQueue + "/saved";
    // Saved options that the dialog does not send again (jobAttributes() checks that): they reach
    // the job from the destination alone. The options of a destination go out in name order, and
    // ColorModel comes before all that the scheduler adds (copies, job-priority, ...), so it is
    // the first of them.
    const QStringList savedInstance{"ColorModel=grayscale", "sides=two-sided-short-edge",
                                    "number-up=2", "job-priority=70"};
    // A queue whose own default is colour, so that a job takes monochrome only when it asks.
    const QStringList colourQueue{"print-color-mode=color"};
    using D = QPrinter;
    QTest::newRow("one-sided, A4, portrait")
        << QStringList{}
        << DialogChoice{queue, D::DuplexNone, QPageSize::A4, QPageLayout::Portrait, 1}
        << QStringList{"sides=one-sided", "media=A4", "copies=1", "orientation-requested="};
    // Two-sided portrait turns over the long edge; the back pages would be upside down otherwise.
    QTest::newRow("long edge, Executive, 3 copies")
        << QStringList{}
        << DialogChoice{queue, D::DuplexLongSide, QPageSize::ExecutiveStandard,
                        QPageLayout::Portrait, 3}
        << QStringList{"sides=two-sided-long-edge", "media=Executive", "copies=3"};
    // The driver's key for the paper is not its name on show ("ISO B5", "JIS B5").
    QTest::newRow("short edge, ISO B5, landscape")
        << QStringList{}
        << DialogChoice{queue, D::DuplexShortSide, QPageSize::B5, QPageLayout::Landscape, 1}
        << QStringList{"sides=two-sided-short-edge", "media=ISOB5", "copies=1",
                       "orientation-requested=landscape"};
    QTest::newRow("automatic two-sided, JIS B5, portrait")
        << QStringList{}
        << DialogChoice{queue, D::DuplexAuto, QPageSize::JisB5, QPageLayout::Portrait, 2}
        << QStringList{"sides=two-sided-long-edge", "media=B5", "copies=2",
                       "orientation-requested="};
    QTest::newRow("automatic two-sided, A5, landscape")
        << QStringList{}
        << DialogChoice{queue, D::DuplexAuto, QPageSize::A5, QPageLayout::Landscape, 1}
        << QStringList{"sides=two-sided-short-edge", "media=A5", "orientation-requested=landscape"};
    // Collate only means something with two copies or more: ticked, the job asks for it;
    // unticked, it does not.
    QTest::newRow("2 copies, collated")
        << QStringList{} << DialogChoice{queue, {}, {}, QPageLayout::Portrait, 2, true}
        << QStringList{"copies=2", "Collate=true"};
    QTest::newRow("2 copies, not collated")
        << QStringList{} << DialogChoice{queue, {}, {}, QPageLayout::Portrait, 2, false}
        << QStringList{"copies=2", "Collate="};
    // Each colour mode on a queue whose default is colour: greyscale must ask for monochrome.
    const DialogChoice colour{queue, {}, {}, QPageLayout::Portrait, 1, {}, D::Color};
    const DialogChoice greyscale{queue, {}, {}, QPageLayout::Portrait, 1, {}, D::GrayScale};
    QTest::newRow("colour") << colourQueue << colour << QStringList{"print-color-mode=color"};
    QTest::newRow("greyscale") << colourQueue << greyscale
                               << QStringList{"print-color-mode=monochrome"};
    // The queue's own saved defaults (lpoptions) reach the job.
    QTest::newRow("queue's saved defaults") << QStringList{"ColorModel=grayscale", "number-up=4"}
                                            << DialogChoice{queue, {}, {}, QPageLayout::Portrait, 1}
                                            << QStringList{"ColorModel=grayscale", "number-up=4"};
    // An instance: the queue with options saved under a name of its own. Picked as it is, its
    // options reach the job.
    QTest::newRow("instance, as saved")
        << savedInstance
        << DialogChoice{instance, std::nullopt, std::nullopt, QPageLayout::Portrait, 1}
        << QStringList{"ColorModel=grayscale", "sides=two-sided-short-edge", "number-up=2",
                       "job-priority=70", "job-name=Vantrel用語"};
    // What the user changes in the dialog wins over what the instance saved; the rest stays.
    QTest::newRow("instance, changed in the dialog")
        << savedInstance
        << DialogChoice{instance, D::DuplexLongSide, QPageSize::A5, QPageLayout::Portrait, 2}
        << QStringList{"sides=two-sided-long-edge", "media=A5", "copies=2", "number-up=2",
                       "job-priority=70"};
}

// The settings chosen in the print dialog, against what the private scheduler records for the
// job: its sides, paper, copies, collation, colour and orientation, and the options saved for
// the destination. The queue is stopped, so the job waits there with everything it asked for.
void CupsTest::jobAttributes()
{
    QFETCH(QStringList, saved);
    QFETCH(DialogChoice, choice);
    QFETCH(QStringList, expected);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QFile driver(m_cups.path("conf/ppd/" + kQueue + ".ppd"));
    QVERIFY2(driver.open(QIODevice::ReadOnly), "the queue has its driver in the configuration");
    QFile duplexDriver(scratch.filePath("duplex.ppd"));
    QVERIFY(duplexDriver.open(QIODevice::WriteOnly));
    QVERIFY(duplexDriver.write(driver.readAll() + kDuplexOption) > 0);
    duplexDriver.close();
    int status = 0;
    QString out = m_cups.lp("lpadmin", {"-p", kQueue, "-P", duplexDriver.fileName()}, &status);
    QVERIFY2(status == 0, qPrintable(out));
    m_cups.lp("cupsdisable", {kQueue});

    // The destination's saved options, kept where libcups looks for every user's saved options.
    if (!saved.isEmpty()) {
        QProcess lpoptions;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CUPS_SERVERROOT", m_cups.path("conf"));
        environment.insert("HOME", scratch.path());
        lpoptions.setProcessEnvironment(environment);
        lpoptions.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{"-h", m_cups.socket(), "-p", choice.destination};
        for (const QString& option : std::as_const(saved))
            arguments << "-o" << option;
        lpoptions.start("lpoptions", arguments);
        QVERIFY2(lpoptions.waitForFinished(30000) && lpoptions.exitCode() == 0,
                 lpoptions.readAll().constData());
        // Run as another user than root, lpoptions keeps them in that user's home instead.
        if (QFile::exists(scratch.filePath(".cups/lpoptions")))
            QVERIFY(
                QFile::copy(scratch.filePath(".cups/lpoptions"), m_cups.path("conf/lpoptions")));
        QVERIFY(QFile::exists(m_cups.path("conf/lpoptions")));
    }

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.dialogs.printerInstalled.reset();
    p.dialogs.acceptPrint = true;
    QString problem;
    p.dialogs.choosePrinterWith = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(choice.destination);
        if (choice.paper)
            printer.setPageSize(QPageSize(*choice.paper));
        printer.setPageOrientation(choice.orientation);
        if (choice.duplex)
            printer.setDuplex(*choice.duplex);
        printer.setCopyCount(choice.copies);
        if (choice.collate)
            printer.setCollateCopies(*choice.collate);
        if (choice.color)
            printer.setColorMode(*choice.color);
        // The options the dialog passes on by name: none of the saved ones, which must reach the
        // job from the destination alone.
        const QStringList passed = printer.printEngine()
                                       ->property(QPrintEngine::PrintEnginePropertyKey(0xfe00))
                                       .toStringList();
        for (qsizetype i = 0; i < passed.size(); i += 2) {
            for (const QString& option : std::as_const(saved)) {
                if (option.section('=', 0, 0) == passed[i])
                    problem = "the dialog sends the saved option " + passed[i] + " itself";
            }
        }
        // The dialog offers only what the queue can do: each choice must have been taken.
        if (printer.printerName() != choice.destination)
            problem = "the dialog does not offer " + choice.destination;
        else if (choice.duplex && printer.duplex() != *choice.duplex)
            problem = "the queue does not offer two-sided printing";
        else if (choice.paper && printer.pageLayout().pageSize().id() != *choice.paper)
            problem = "the queue does not offer " + QPageSize(*choice.paper).name();
        else if (choice.collate && printer.collateCopies() != *choice.collate)
            problem = "the dialog does not take the collation";
        else if (choice.color && printer.colorMode() != *choice.color)
            problem = "the queue does not offer the colour mode";
    };
    p.action("print")->trigger();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(p.dialogs.printDialogs, 1);
    QVERIFY2(p.dialogs.messages.isEmpty(), qPrintable(m_cups.log()));

    const QList<int> jobs = m_cups.pendingJobIds();
    QCOMPARE(jobs.size(), 1);
    QStringList names;
    for (const QString& wanted : std::as_const(expected))
        names << wanted.section('=', 0, 0);
    const QMap<QString, QString> attributes = m_cups.jobAttributes(jobs[0], names);
    QVERIFY2(!attributes.isEmpty(), qPrintable(m_cups.log()));
    QStringList all;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        all << it.key() + "=" + it.value();
    for (const QString& wanted : std::as_const(expected)) {
        const QString name = wanted.section('=', 0, 0);
        // A job without the attribute takes the printer's default: one copy, portrait.
        QString value = attributes.value(name);
        if (name == "copies" && value.isEmpty())
            value = "1";
        if (name == "orientation-requested" && value == "portrait")
            value.clear();
        QVERIFY2(name + "=" + value == wanted,
                 qPrintable(wanted + " expected; the job has: " + all.join(", ")));
    }
}

QTEST_MAIN(CupsTest)
#include "tst_cups.moc"
