// The installed program as a native Wayland client, under a real compositor: weston's headless
// back end on a private socket. Weston has no input device there, so the module test-seat.so
// gives it one keyboard; the test presses keys on it, and they reach the program the way a
// user's keys do: compositor, wl_keyboard, Qt's Wayland plugin. The module also reports which
// window the compositor gives the keyboard focus, so the test knows when a window is up. What the
// program does is checked through what it writes (two saved files), the clipboard as another
// Wayland client reads it (wl-paste) and its exit status.
//
// The expected files come from the same program started in this process on the offscreen
// platform, with its save dialog answered by FakeDialogs.

#include "ProgramFixture.h"
#include "TermTable.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 20000;

// Child processes die with the test, however it ends.
void dieWithParent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

struct Key {
    int code;
    bool shift;
};

// The evdev key that types `c` on a US keyboard, the compositor's default layout.
std::optional<Key> keyFor(QChar c)
{
    static const int letters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                  KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                  KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    static const int digits[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4,
                                 KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return Key{letters[u - 'a'], false};
    if (u >= 'A' && u <= 'Z')
        return Key{letters[u - 'A'], true};
    if (u >= '0' && u <= '9')
        return Key{digits[u - '0'], false};
    switch (u) {
    case '/':
        return Key{KEY_SLASH, false};
    case '.':
        return Key{KEY_DOT, false};
    case '-':
        return Key{KEY_MINUS, false};
    case '_':
        return Key{KEY_MINUS, true};
    default:
        return std::nullopt;
    }
}

// A headless weston with the test seat, on a socket of its own in a scratch runtime folder.
class Compositor {
public:
    bool start(const QString& scratch)
    {
        m_runtime = scratch + QStringLiteral("/runtime");
        m_keysPath = scratch + QStringLiteral("/keys");
        m_reportPath = scratch + QStringLiteral("/focus");
        m_logPath = scratch + QStringLiteral("/weston.log");
        m_socket = QStringLiteral("vantrel-test-%1").arg(getpid());
        if (!QDir().mkpath(m_runtime) || chmod(QFile::encodeName(m_runtime), 0700) != 0 ||
            mkfifo(QFile::encodeName(m_keysPath), 0600) != 0)
            return false;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.insert(QStringLiteral("VANTREL_SEAT_KEYS"), m_keysPath);
        env.insert(QStringLiteral("VANTREL_SEAT_REPORT"), m_reportPath);
        env.insert(QStringLiteral("XKB_DEFAULT_LAYOUT"), QStringLiteral("us"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        m_weston.setProcessEnvironment(env);
        m_weston.setChildProcessModifier(dieWithParent);
        m_weston.setStandardInputFile(QProcess::nullDevice());
        m_weston.setStandardOutputFile(m_logPath);
        m_weston.setStandardErrorFile(m_logPath, QIODevice::Append);
        // --no-config: nothing of the machine's own weston.ini; kiosk-shell needs no helper
        // client and gives each new window the keyboard.
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--socket=") + m_socket, QStringLiteral("--no-config"),
                        QStringLiteral("--shell=desktop-shell.so"), QStringLiteral("--idle-time=0"),
                        QStringLiteral("--modules=") + QStringLiteral(VANTREL_TEST_SEAT)});
        if (!m_weston.waitForStarted(kWaitMs))
            return false;
        const QString socketPath = m_runtime + QLatin1Char('/') + m_socket;
        if (!QTest::qWaitFor([&] { return QFile::exists(socketPath); }, kWaitMs))
            return false;
        // The FIFO opens for writing once weston holds it; should weston not, the test fails
        // rather than waits for ever.
        if (!QTest::qWaitFor(
                [&] {
                    m_keys = open(QFile::encodeName(m_keysPath), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    return m_keys >= 0;
                },
                kWaitMs))
            return false;
        return fcntl(m_keys, F_SETFL, 0) == 0;
    }

    ~Compositor()
    {
        if (m_keys >= 0)
            close(m_keys);
        if (m_weston.state() != QProcess::NotRunning) {
            m_weston.terminate();
            if (!m_weston.waitForFinished(5000))
                m_weston.kill();
            m_weston.waitForFinished(5000);
        }
    }

    // The environment of a client of this compositor.
    QProcessEnvironment clientEnvironment(const QString& home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        env.remove(QStringLiteral("DISPLAY")); // no X11 to fall back on
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        // In a checked build, full allocation stacks: what Qt's Wayland plugin still holds at
        // exit is then told apart from the program's own leaks by its frames (tools/lsan.supp).
        const QString asan = QStringLiteral("ASAN_OPTIONS");
        if (env.contains(asan))
            env.insert(asan, env.value(asan) + QStringLiteral(":fast_unwind_on_malloc=0"));
        return env;
    }

    void send(const QByteArray& line) const
    {
        if (write(m_keys, line.constData(), static_cast<size_t>(line.size())) != line.size())
            qWarning("cannot write to the test seat");
    }
    void press(int code, bool down) const
    {
        send((down ? "press " : "release ") + QByteArray::number(code) + '\n');
    }
    void tap(int code, int modifier = 0) const
    {
        if (modifier)
            press(modifier, true);
        press(code, true);
        press(code, false);
        if (modifier)
            press(modifier, false);
    }
    void type(const QString& text) const
    {
        for (QChar c : text) {
            const auto key = keyFor(c);
            if (!key) {
                qWarning("no key types %s", qPrintable(QString(c)));
                continue;
            }
            tap(key->code, key->shift ? KEY_LEFTSHIFT : 0);
        }
    }

    // Waits until the compositor has given the keyboard focus to a window whose title `accepts`,
    // counting only reports after the last one this test has accepted.
    bool waitForFocus(const std::function<bool(const QString&)>& accepts)
    {
        return QTest::qWaitFor(
            [&] {
                send("report\n");
                QFile report(m_reportPath);
                if (!report.open(QIODevice::ReadOnly))
                    return false;
                const QStringList lines = QString::fromUtf8(report.readAll())
                                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                for (; m_seen < lines.size(); ++m_seen) {
                    const QString title = lines[m_seen].mid(6); // after "focus "
                    m_lastFocus = title;
                    if (accepts(title)) {
                        ++m_seen;
                        return true;
                    }
                }
                return false;
            },
            kWaitMs);
    }
    bool waitForFocus(const QString& title)
    {
        return waitForFocus([&](const QString& t) { return t == title; });
    }
    const QString& lastFocus() const { return m_lastFocus; }
    QString log() const
    {
        QFile f(m_logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QProcess m_weston;
    QString m_runtime, m_keysPath, m_reportPath, m_logPath, m_socket;
    int m_keys = -1;
    qsizetype m_seen = 0;
    QString m_lastFocus;
};

const QString kMain = QStringLiteral("Vantrel用語");
const QString kIndex = QStringLiteral("索引");
const QString kSearch = QStringLiteral("語句検索");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class WaylandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void keysSearchSaveAndClipboard();
    void waylandIsTheDefaultWhereItRuns();
    void explicitPlatformWins_data();
    void explicitPlatformWins();

private:
    // Starts the program under the compositor and waits until its main window has the keyboard.
    bool startProgram(QProcess& program, const QProcessEnvironment& env);
    QString programOutput(QProcess& program) const;
    // The file the program saves with `label` on show, as the offscreen program writes it.
    QByteArray expectedSave(std::u16string_view label);

    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<Compositor> m_compositor;
};

void WaylandTest::initTestCase()
{
    const bool ready = !QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() &&
                       !QStandardPaths::findExecutable(QStringLiteral("wl-paste")).isEmpty();
    if (!ready) {
        if (runningUnderCi())
            QFAIL("CI must run this test: weston or wl-paste (wl-clipboard) is missing");
        QSKIP("needs weston and wl-clipboard");
    }
    // A weston that has gone fails the test through its checks, not through SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    m_compositor = std::make_unique<Compositor>();
    QVERIFY2(m_compositor->start(m_scratch->path()), qPrintable(m_compositor->log()));
}

void WaylandTest::cleanupTestCase()
{
    m_compositor.reset();
}

bool WaylandTest::startProgram(QProcess& program, const QProcessEnvironment& env)
{
    program.setProcessEnvironment(env);
    program.setChildProcessModifier(dieWithParent);
    program.setWorkingDirectory(m_scratch->path());
    program.start(QStringLiteral(VANTREL_PROGRAM), {});
    return program.waitForStarted(kWaitMs) && m_compositor->waitForFocus(kMain);
}

QString WaylandTest::programOutput(QProcess& program) const
{
    return QStringLiteral("program output:\n") + QString::fromLocal8Bit(program.readAll()) +
           QStringLiteral("\nlast focus: ") + m_compositor->lastFocus() +
           QStringLiteral("\nweston:\n") + m_compositor->log();
}

QByteArray WaylandTest::expectedSave(std::u16string_view label)
{
    ProgramFixture p;
    if (!p.ok() || !p.show(label))
        return QByteArrayLiteral("<the offscreen program did not show the entry>");
    const QString path = m_scratch->filePath(QStringLiteral("expected.txt"));
    p.dialogs.savePath = path;
    p.action("save")->trigger();
    return readAll(path);
}

void WaylandTest::keysSearchSaveAndClipboard()
{
    Compositor& wl = *m_compositor;
    QProcessEnvironment env = wl.clientEnvironment(m_scratch->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(startProgram(program, env), qPrintable(programOutput(program)));

    // The index by keys: Ctrl+L, End selects the last term, Tab to OK, Space presses it.
    wl.tap(KEY_L, KEY_LEFTCTRL);
    QVERIFY2(wl.waitForFocus(kIndex), qPrintable(programOutput(program)));
    wl.tap(KEY_END);
    wl.tap(KEY_TAB);
    wl.tap(KEY_SPACE);
    QVERIFY2(wl.waitForFocus(kMain), qPrintable(programOutput(program)));

    // Ctrl+S, and a file name typed into the save dialog, which starts in the program's working
    // folder. The names start with letters no other file there starts with, so the dialog's
    // completer has nothing to offer.
    const auto save = [&](const QString& name) {
        const QString path = m_scratch->filePath(name);
        wl.tap(KEY_S, KEY_LEFTCTRL);
        QVERIFY2(wl.waitForFocus([](const QString& t) { return t != kMain; }),
                 qPrintable(programOutput(program)));
        wl.tap(KEY_A, KEY_LEFTCTRL); // replace the offered name
        wl.type(name);
        wl.tap(KEY_ENTER);
        QVERIFY2(wl.waitForFocus(kMain), qPrintable(programOutput(program)));
        QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(path); }, kWaitMs),
                 qPrintable(programOutput(program)));
    };
    const auto& table = dictionary::termTable();
    save(QStringLiteral("qindex.txt"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readAll(m_scratch->filePath(QStringLiteral("qindex.txt"))),
             expectedSave(table.back().indexLabel));

    // A search by keys: Ctrl+A, the headword typed in lower case (the box makes it upper case),
    // Tab to the search button, Space; then the cancel button closes the dialog.
    wl.tap(KEY_A, KEY_LEFTCTRL);
    QVERIFY2(wl.waitForFocus(kSearch), qPrintable(programOutput(program)));
    wl.type(QStringLiteral("simm"));
    wl.tap(KEY_TAB);
    wl.tap(KEY_SPACE);
    wl.tap(KEY_TAB);
    wl.tap(KEY_SPACE);
    QVERIFY2(wl.waitForFocus(kMain), qPrintable(programOutput(program)));
    save(QStringLiteral("zsearch.txt"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readAll(m_scratch->filePath(QStringLiteral("zsearch.txt"))), expectedSave(u"SIMM"));

    // Ctrl+C puts the banner on the Wayland clipboard, where another client reads it.
    wl.tap(KEY_C, KEY_LEFTCTRL);
    QProcess paste;
    paste.setProcessEnvironment(env);
    paste.setChildProcessModifier(dieWithParent);
    QByteArray pasted;
    // The program serves the clipboard only once its key has arrived; wl-paste may come first.
    QVERIFY2(
        QTest::qWaitFor(
            [&] {
                paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
                paste.waitForFinished(5000);
                pasted = paste.readAllStandardOutput();
                return paste.exitCode() == 0 && !pasted.isEmpty();
            },
            kWaitMs),
        qPrintable(programOutput(program) + QString::fromLocal8Bit(paste.readAllStandardError())));
    ProgramFixture offscreen;
    QVERIFY(offscreen.ok());
    QCOMPARE(QString::fromUtf8(pasted), offscreen.main->bannerText());

    // wl-paste took the focus for a moment; Ctrl+E once the main window has it again. The
    // window may report its old activated state before it has seen the focus come back, so a
    // key that came too early is pressed again, as a user would.
    QVERIFY2(wl.waitForFocus(kMain), qPrintable(programOutput(program)));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     wl.tap(KEY_E, KEY_LEFTCTRL);
                     return program.waitForFinished(1000);
                 },
                 kWaitMs),
             qPrintable(programOutput(program)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(programOutput(program)));
}

void WaylandTest::waylandIsTheDefaultWhereItRuns()
{
    // No QT_QPA_PLATFORM and no X11 display: the program finds the compositor by itself.
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(startProgram(program, m_compositor->clientEnvironment(m_scratch->path())),
             qPrintable(programOutput(program)));
    // Ctrl+E once the main window has the keyboard, pressed again if it came too early.
    QVERIFY2(m_compositor->waitForFocus(kMain), qPrintable(programOutput(program)));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     m_compositor->tap(KEY_E, KEY_LEFTCTRL);
                     return program.waitForFinished(1000);
                 },
                 kWaitMs),
             qPrintable(programOutput(program)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(programOutput(program)));
}

void WaylandTest::explicitPlatformWins_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, empty: not set
    QTest::newRow("QT_QPA_PLATFORM=xcb") << QStringList{} << "xcb";
    QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << "";
}

// X11 asked for by name, with a compositor at hand but no X11 display: the program does not go
// to the compositor instead, and says that no display could be reached.
void WaylandTest::explicitPlatformWins()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QProcessEnvironment env = m_compositor->clientEnvironment(m_scratch->path());
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setChildProcessModifier(dieWithParent);
    program.setWorkingDirectory(m_scratch->path());
    program.start(QStringLiteral(VANTREL_PROGRAM), arguments);
    const bool ended = program.waitForFinished(kWaitMs);
    if (!ended) {
        program.kill();
        program.waitForFinished(kWaitMs);
    }
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(ended, qPrintable("the program ran on: " + err));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("no display could be reached")), qPrintable(err));
}

QTEST_MAIN(WaylandTest)
#include "tst_wayland.moc"
