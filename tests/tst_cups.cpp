// Real print queues: the program's print path, with the printer chosen in the dialog, against a
// CUPS scheduler of the test's own (own configuration, socket, spool and logs; the system's CUPS
// is never touched). A job counts as printed only when CUPS took it whole; every other outcome
// shows the print failure message once and leaves no job and no partial file behind. A server
// that answers for a while and then stalls ends the print within its bound, with the window
// answering keys all the while, and no libcups call runs on the GUI thread
// (tests/cups-thread-probe.c counts every one).

#include "CupsSubmission.h"
#include "PdfText.h"
#include "PrintServerCheck.h"
#include "ProgramFixture.h"
#include "SystemDialogs.h"
#include "TestEnvironment.h"
#include "Watchdog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

// The probe linked into this test (tests/cups-thread-probe.c).
extern "C" void vantrel_cups_probe_counts(int* calls, int* mainThread, int* unwrapped);

namespace {

struct ProbeCounts {
    int calls = 0;      // libcups calls the program made
    int mainThread = 0; // of them on the main thread, the GUI thread
    int unwrapped = 0;  // libcups functions resolved that the probe could not wrap
};
ProbeCounts probeCounts()
{
    ProbeCounts c;
    vantrel_cups_probe_counts(&c.calls, &c.mainThread, &c.unwrapped);
    return c;
}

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

// A print server in front of the real scheduler: a Unix socket that passes everything on to it,
// holding back each answer (the first data after a request) by `delay`. With `forwarded` of 0 or
// more it passes on only that many HTTP requests, counted over all connections, and holds every
// later one: never passed on, never answered, its connection kept open, as a scheduler over a
// flaky link that answers and then hangs. It runs on a thread of its own, so that it answers
// while the program's thread is busy.
class SlowProxy {
public:
    SlowProxy(const QString& path, const QString& scheduler, std::chrono::milliseconds delay,
              int forwarded = -1)
        : m_scheduler(scheduler)
        , m_delay(delay)
        , m_forwarded(forwarded)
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
    int requests() const { return m_requests; } // passed on to the scheduler
    int held() const { return m_held; }         // requests held unanswered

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
    // sends the first data after the client's last; `holding` once a request on it is held.
    struct Pair {
        int client;
        int server;
        bool answering;
        bool holding;
    };

    // Whether client data begins a request (libcups sends no request before the last answer).
    static bool startsRequest(const char* data, ssize_t size)
    {
        for (const char* method : {"POST ", "GET ", "PUT ", "HEAD ", "OPTIONS ", "DELETE "}) {
            const auto length = ssize_t(std::strlen(method));
            if (size >= length && std::memcmp(data, method, size_t(length)) == 0)
                return true;
        }
        return false;
    }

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
                    pairs.append({client, server, false, false});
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
                    if (n > 0 && !pair.holding && startsRequest(buffer, n)) {
                        if (m_forwarded >= 0 && m_requests >= m_forwarded) {
                            pair.holding = true;
                            ++m_held;
                        } else {
                            ++m_requests;
                        }
                    }
                    closed =
                        n <= 0 || (!pair.holding && ::write(pair.server, buffer, size_t(n)) != n);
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
    int m_forwarded;
    std::atomic<int> m_connections = 0;
    std::atomic<int> m_requests = 0;
    std::atomic<int> m_held = 0;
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

// Keys pressed while a command is at work, as a user presses them: a thread of its own posts a
// Down key to a field every 100 ms, and the field's event filter notes how long each key waited
// before the program's thread took it. A frozen thread shows as a long wait, whether the key came
// late or not at all (a key still waiting counts from when it was pressed).
class KeyWitness : public QObject {
public:
    explicit KeyWitness(QWidget* field)
        : m_field(field)
    {
        field->installEventFilter(this);
        m_thread = std::thread([this] { press(); });
    }
    ~KeyWitness() override { stop(); }

    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // The longest wait of a key so far.
    std::chrono::milliseconds longestWait()
    {
        const std::lock_guard lock(m_mutex);
        auto longest = m_longest;
        if (!m_pressed.empty())
            longest = std::max(longest, since(m_pressed.front()));
        return longest;
    }
    int answered()
    {
        const std::lock_guard lock(m_mutex);
        return m_answered;
    }
    QString report()
    {
        return QStringLiteral("%1 keys answered, the longest after %2 ms")
            .arg(answered())
            .arg(longestWait().count());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_field && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            const std::lock_guard lock(m_mutex);
            if (!m_pressed.empty()) {
                m_longest = std::max(m_longest, since(m_pressed.front()));
                m_pressed.pop_front();
                ++m_answered;
            }
        }
        return false;
    }

private:
    using Clock = std::chrono::steady_clock;
    static std::chrono::milliseconds since(Clock::time_point then)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then);
    }
    void press()
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; })) {
            m_pressed.push_back(Clock::now());
            lock.unlock();
            QCoreApplication::postEvent(
                m_field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            lock.lock();
        }
    }

    QWidget* m_field;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::deque<Clock::time_point> m_pressed; // keys posted and not yet taken
    std::chrono::milliseconds m_longest{0};
    int m_answered = 0;
    std::thread m_thread;
};

// The real print dialog, with every other dialog answered as FakeDialogs does.
class RealPrintDialog : public FakeDialogs {
public:
    std::optional<PrintSettings> choosePrinter(QWidget* parent,
                                               const QList<PrintDestination>& destinations) override
    {
        ++printDialogs;
        offered = destinations;
        SystemDialogs dialogs;
        return dialogs.choosePrinter(parent, destinations);
    }
};

// The options saved for a destination (lpoptions -p DESTINATION -o ...), kept where libcups
// looks for every user's saved options; empty, or why they could not be saved.
QString saveOptions(const QString& server, const QString& serverRoot, const QString& destination,
                    const QStringList& options)
{
    QTemporaryDir home;
    QProcess lpoptions;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVERROOT", serverRoot);
    environment.insert("HOME", home.path());
    lpoptions.setProcessEnvironment(environment);
    lpoptions.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{"-h", server, "-p", destination};
    for (const QString& option : options)
        arguments << "-o" << option;
    lpoptions.start("lpoptions", arguments);
    if (!lpoptions.waitForFinished(30000) || lpoptions.exitCode() != 0)
        return "lpoptions failed: " + QString::fromUtf8(lpoptions.readAll());
    // Run as another user than root, lpoptions keeps them in that user's home instead.
    const QString saved = serverRoot + "/lpoptions";
    if (QFile::exists(home.filePath(".cups/lpoptions"))) {
        QFile::remove(saved);
        QFile::copy(home.filePath(".cups/lpoptions"), saved);
    }
    return QFile::exists(saved) ? QString() : "no lpoptions file";
}

// How many HTTP requests the print command makes before its dialog opens: the list of
// destinations (CUPS-Get-Printers, and CUPS-Get-Default for the default) and the queue's
// description (Get-Printer-Attributes). The stalling server's table checks the number.
constexpr int kDialogRequests = 3;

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
    using Sides = PrintSettings::Sides;
    using ColourMode = PrintSettings::ColourMode;
    DialogChoice() = default;
    DialogChoice(const QString& destination, std::optional<Sides> duplex,
                 std::optional<QPageSize::PageSizeId> paper, QPageLayout::Orientation orientation,
                 int copies, std::optional<bool> collate = {}, std::optional<ColourMode> color = {})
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
    std::optional<Sides> duplex;
    std::optional<QPageSize::PageSizeId> paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    std::optional<bool> collate;
    std::optional<ColourMode> color;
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
    void stallingServer_data();
    void stallingServer();
    void realDialog();

private:
    PrivateCups m_cups;
    ProbeCounts m_probeAtStart; // the probe's counts when the test function began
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
    m_probeAtStart = probeCounts();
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
    // No libcups call on the GUI thread, in any test; and none that the probe could not see.
    const ProbeCounts probe = probeCounts();
    QCOMPARE(probe.mainThread - m_probeAtStart.mainThread, 0);
    QCOMPARE(probe.unwrapped - m_probeAtStart.unwrapped, 0);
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
    // Each answer two seconds late, so that the list of printers and the queue's description
    // take longer together than the wait for any one answer: they and the job still go through.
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
                                            std::chrono::milliseconds(2000));
        QVERIFY(proxy->listening());
        choice = std::make_unique<ServerChoice>(scratch.filePath("slow.sock"));
    }

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"SIMM"));
    p.dialogs.printerInstalled.reset(); // the program asks the scheduler itself
    p.dialogs.acceptPrint = true;
    QString chosen;
    p.dialogs.choosePrinterWith = [&](PrintSettings& settings) {
        settings = PrintSettings();
        if (situation == Case::FileOnFullDisk) {
            settings.pdfFile = disk->path() + "/old.pdf";
            return;
        }
        for (const PrintDestination& d : std::as_const(p.dialogs.offered)) {
            if (d.name() == kQueue)
                chosen = settings.queue = d.queue;
        }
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
    p.dialogs.choosePrinterWith = [&](PrintSettings& settings) {
        settings = PrintSettings();
        settings.pdfFile = path;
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
    // Saved options that the settings leave open (the dialog sets sides and colour only when the
    // user changed them; tst_printing checks that): they reach the job from the destination alone.
    // The options of a destination go out in name order, and ColorModel comes before all that the
    // scheduler adds (copies, job-priority, ...), so it is the first of them.
    const QStringList savedInstance{"ColorModel=grayscale", "sides=two-sided-short-edge",
                                    "number-up=2", "job-priority=70"};
    // A queue whose own default is colour, so that a job takes monochrome only when it asks.
    const QStringList colourQueue{"print-color-mode=color"};
    using S = PrintSettings::Sides;
    using C = PrintSettings::ColourMode;
    // The paper goes by the queue's own PWG keyword for it, as its media-supported lists them.
    QTest::newRow("one-sided, A4, portrait")
        << QStringList{}
        << DialogChoice{queue, S::OneSided, QPageSize::A4, QPageLayout::Portrait, 1}
        << QStringList{"sides=one-sided", "media=iso_a4_210x297mm", "copies=1",
                       "orientation-requested="};
    // Two-sided portrait turns over the long edge; the back pages would be upside down otherwise.
    QTest::newRow("long edge, Executive, 3 copies")
        << QStringList{}
        << DialogChoice{queue, S::LongEdge, QPageSize::ExecutiveStandard, QPageLayout::Portrait, 3}
        << QStringList{"sides=two-sided-long-edge", "media=na_executive_7.25x10.5in", "copies=3"};
    // The queue's key for the paper is not its name on show ("B5", "JIS B5"); the driver's B5
    // is JIS B5 at 182.74 × 256.47 mm, which the queue lists under a custom keyword.
    QTest::newRow("short edge, ISO B5, landscape")
        << QStringList{}
        << DialogChoice{queue, S::ShortEdge, QPageSize::B5, QPageLayout::Landscape, 1}
        << QStringList{"sides=two-sided-short-edge", "media=iso_b5_176x250mm", "copies=1",
                       "orientation-requested=landscape"};
    QTest::newRow("automatic two-sided, JIS B5, portrait")
        << QStringList{}
        << DialogChoice{queue, S::TwoSided, QPageSize::JisB5, QPageLayout::Portrait, 2}
        << QStringList{"sides=two-sided-long-edge", "media=custom_182.74x256.47mm_182.74x256.47mm",
                       "copies=2", "orientation-requested="};
    QTest::newRow("automatic two-sided, A5, landscape")
        << QStringList{}
        << DialogChoice{queue, S::TwoSided, QPageSize::A5, QPageLayout::Landscape, 1}
        << QStringList{"sides=two-sided-short-edge", "media=iso_a5_148x210mm",
                       "orientation-requested=landscape"};
    // Collate only means something with two copies or more: ticked, the job asks for it;
    // unticked, it does not.
    QTest::newRow("2 copies, collated")
        << QStringList{} << DialogChoice{queue, {}, {}, QPageLayout::Portrait, 2, true}
        << QStringList{"copies=2", "Collate=true"};
    QTest::newRow("2 copies, not collated")
        << QStringList{} << DialogChoice{queue, {}, {}, QPageLayout::Portrait, 2, false}
        << QStringList{"copies=2", "Collate="};
    // Each colour mode on a queue whose default is colour: greyscale must ask for monochrome.
    const DialogChoice colour{queue, {}, {}, QPageLayout::Portrait, 1, {}, C::Colour};
    const DialogChoice greyscale{queue, {}, {}, QPageLayout::Portrait, 1, {}, C::Monochrome};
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
        << DialogChoice{instance, S::LongEdge, QPageSize::A5, QPageLayout::Portrait, 2}
        << QStringList{"sides=two-sided-long-edge", "media=iso_a5_148x210mm", "copies=2",
                       "number-up=2", "job-priority=70"};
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

    if (!saved.isEmpty()) {
        const QString why =
            saveOptions(m_cups.socket(), m_cups.path("conf"), choice.destination, saved);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.dialogs.printerInstalled.reset();
    p.dialogs.acceptPrint = true;
    QString problem;
    // The user picks, among what the dialog offers, the row's destination and settings; the
    // dialog offers only what the queue can do, so each choice must be among its offers.
    p.dialogs.choosePrinterWith = [&](PrintSettings& settings) {
        settings = PrintSettings();
        const PrintDestination* offer = nullptr;
        for (const PrintDestination& d : std::as_const(p.dialogs.offered)) {
            if (d.name() == choice.destination)
                offer = &d;
        }
        if (!offer) {
            problem = "the dialog does not offer " + choice.destination;
            return;
        }
        settings.queue = offer->queue;
        settings.instance = offer->instance;
        if (choice.paper) {
            for (const QString& keyword : offer->media) {
                if (settings.media.isEmpty() && !keyword.contains("fullbleed") &&
                    PaperSize::fromKeyword(keyword).id() == *choice.paper)
                    settings.media = keyword;
            }
            if (settings.media.isEmpty())
                problem = "the queue does not offer " + QPageSize(*choice.paper).name();
        }
        settings.orientation = choice.orientation;
        if (choice.duplex && *choice.duplex != PrintSettings::Sides::OneSided &&
            !offer->sides.contains("two-sided-long-edge"))
            problem = "the queue does not offer two-sided printing";
        settings.sides = choice.duplex;
        settings.copies = choice.copies;
        if (choice.collate)
            settings.collate = *choice.collate;
        if (choice.color && !offer->colour)
            problem = "the queue does not offer the colour mode";
        settings.colourMode = choice.color;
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

void CupsTest::stallingServer_data()
{
    QTest::addColumn<int>("forwarded");  // requests the server answers before it stalls; -1: all
    QTest::addColumn<bool>("dialog");    // the dialog opens, filled from the server's answers
    QTest::addColumn<bool>("confirmed"); // the user prints from it: the job meets the stall

    for (int n = 0; n < kDialogRequests; ++n)
        QTest::newRow(qPrintable(QStringLiteral("stalls after %1 answers").arg(n)))
            << n << false << false;
    QTest::newRow("stalls after the dialog's answers") << kDialogRequests << true << false;
    QTest::newRow("stalls after the dialog's answers, print confirmed")
        << kDialogRequests << true << true;
    QTest::newRow("never stalls") << -1 << true << false;
}

// A print server that answers some requests and then holds every later one unanswered: the
// print ends in the program's dialog, filled, or in the failure message, within its bound, and
// the main window answers every key within a second all the while.
void CupsTest::stallingServer()
{
    QFETCH(int, forwarded);
    QFETCH(bool, dialog);
    QFETCH(bool, confirmed);
    m_cups.lp("cupsdisable", {kQueue}); // a job that gets through waits in the queue
    QTemporaryDir scratch;
    SlowProxy proxy(scratch.filePath("stalling.sock"), m_cups.socket(),
                    std::chrono::milliseconds(0), forwarded);
    QVERIFY(proxy.listening());
    const ServerChoice choice(scratch.filePath("stalling.sock"));

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.dialogs.printerInstalled.reset(); // ask the server for real
    p.dialogs.acceptPrint = confirmed;
    int requestsBeforeDialog = -1;
    p.dialogs.whileOpen = [&] { requestsBeforeDialog = proxy.requests(); };
    p.dialogs.choosePrinterWith = [](PrintSettings& settings) {
        settings.queue = kQueue;
        settings.instance.clear();
    };
    KeyWitness keys(p.Text1());
    QElapsedTimer clock;
    {
        Watchdog dog("a print over a stalling server", std::chrono::seconds(120));
        clock.start();
        QTest::keyClick(p.main.get(), Qt::Key_P, Qt::ControlModifier);
    }
    const qint64 took = clock.elapsed();
    QTest::qWait(300); // keys pressed at the end are taken too
    keys.stop();

    qInfo("print ended after %lld ms; %d requests answered, %d held; %s", took, proxy.requests(),
          proxy.held(), qPrintable(keys.report()));
    const std::chrono::milliseconds bound =
        PrintServerCheck::kAnswerLimit + (confirmed ? CupsSubmission::kSubmitLimit : 0ms) + 2s;
    QVERIFY2(took < bound.count(), qPrintable(QString::number(took)));
    QVERIFY2(keys.longestWait() < 1s, qPrintable(keys.report()));
    QVERIFY2(keys.answered() >= 1, qPrintable(keys.report()));
    QCOMPARE(p.dialogs.printDialogs, dialog ? 1 : 0);
    if (dialog) {
        // Filled: the test's queue, with its paper sizes, two-sided printing and colour modes.
        const auto queue =
            std::find_if(p.dialogs.offered.cbegin(), p.dialogs.offered.cend(),
                         [](const PrintDestination& d) { return d.name() == kQueue; });
        QVERIFY(queue != p.dialogs.offered.cend());
        QVERIFY(queue->media.contains("iso_a4_210x297mm"));
        QVERIFY(queue->sides.contains("two-sided-long-edge"));
        QVERIFY(queue->colour);
        if (forwarded < 0)
            QCOMPARE(requestsBeforeDialog, kDialogRequests);
    }
    // A cancel, a stall before the dialog, and a stall under the job all end in the message.
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].title, "Vantrel印刷");
    QCOMPARE(p.dialogs.messages[0].text, "印刷処理を中断します");
    QVERIFY(m_cups.pendingJobs().isEmpty());
    QVERIFY(p.main->isEnabled());
}

// The real print dialog, filled from the private scheduler and driven by keys and a click: the
// default queue comes first, its instance shows its saved options, and the job the scheduler
// records has what was chosen there and what the instance saved.
void CupsTest::realDialog()
{
    m_cups.lp("lpadmin", {"-d", kQueue});
    m_cups.lp("cupsdisable", {kQueue});
    const QString why = saveOptions(m_cups.socket(), m_cups.path("conf"), kQueue + "/saved",
                                    {"sides=two-sided-short-edge", "number-up=2"});
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const ProbeCounts before = probeCounts();

    ProgramWith<RealPrintDialog> p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.dialogs.printerInstalled.reset();
    KeyWitness keys(p.Text1());
    QString problem = "the print dialog did not open";
    QTimer driver;
    driver.setInterval(50);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "CommonDialog1")
            return;
        driver.stop();
        problem.clear();
        auto* printer = dialog->findChild<QComboBox*>("printer");
        auto* paper = dialog->findChild<QComboBox*>("paper");
        auto* copies = dialog->findChild<QSpinBox*>("copies");
        auto* print = dialog->findChild<QPushButton*>("print");
        auto* cancel = dialog->findChild<QPushButton*>("cancel");
        if (!printer || !paper || !copies || !print || !cancel) {
            problem = "a control of the dialog is missing";
            return;
        }
        const auto give = [&](const QString& what) {
            problem = what;
            QTest::mouseClick(cancel, Qt::LeftButton);
        };
        if (printer->itemText(0) != kQueue + "（既定）")
            return give("the default is not first: " + printer->itemText(0));
        if (printer->findText(kQueue + "/saved") < 0)
            return give("the instance is not offered");
        printer->setFocus();
        while (printer->currentText() != kQueue + "/saved" &&
               printer->currentIndex() < printer->count() - 1)
            QTest::keyClick(printer, Qt::Key_Down);
        auto* saved = dialog->findChild<QLabel*>("saved");
        if (!saved || !saved->isVisible() || !saved->text().contains("number-up=2"))
            return give("the instance's saved options are not shown");
        paper->setFocus();
        QTest::keyClicks(paper, "A4");
        if (paper->currentData().toString() != "iso_a4_210x297mm")
            return give("A4 is not chosen by its name: " + paper->currentText());
        copies->setFocus();
        QTest::keyClick(copies, Qt::Key_Up);
        QTest::mouseClick(print, Qt::LeftButton);
    });
    driver.start();
    {
        Watchdog dog("a print through the real dialog", std::chrono::seconds(60));
        QTest::keyClick(p.main.get(), Qt::Key_P, Qt::ControlModifier);
    }
    keys.stop();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(p.dialogs.messages.isEmpty(), qPrintable(m_cups.log()));
    QVERIFY2(keys.longestWait() < 1s, qPrintable(keys.report()));
    // The probe saw the program's calls, none of them on the GUI thread (cleanup() checks that).
    QVERIFY(probeCounts().calls > before.calls);

    const QList<int> jobs = m_cups.pendingJobIds();
    QCOMPARE(jobs.size(), 1);
    const QMap<QString, QString> attributes = m_cups.jobAttributes(jobs[0], {"number-up"});
    for (const QString wanted : {"copies=2", "media=iso_a4_210x297mm", "sides=two-sided-short-edge",
                                 "number-up=2", "job-name=Vantrel用語"}) {
        const QString name = wanted.section('=', 0, 0);
        QVERIFY2(name + "=" + attributes.value(name) == wanted,
                 qPrintable(wanted + " expected; the job has " + attributes.value(name)));
    }
}

QTEST_MAIN(CupsTest)
#include "tst_cups.moc"
