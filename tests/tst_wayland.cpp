// The installed program as a native Wayland client, under a real compositor: weston's headless
// back end on a private socket. Weston has no input device there, so the module test-seat.so
// gives it a keyboard and a pointer; the test presses keys and clicks, and they reach the program
// the way a user's do: compositor, wl_keyboard or wl_pointer, Qt's Wayland plugin. The module
// also reports which window the compositor gives the keyboard focus, so the test knows when a
// window is up, lists the shown windows with their places, sizes and states, and makes the
// requests a shell makes of its own accord (maximise, full screen, resize, close). What the
// program does is checked through what it writes (two saved files), the clipboard as another
// Wayland client reads it (wl-paste), the windows the compositor shows and its exit status.
//
// No key is pressed again until it works: a shortcut goes once, when its window is ready for it
// (the window has the keyboard and its activated state, and the program has answered a ping sent
// after that), and the module reports which window each key went to, so a key that the program
// did not act on fails the test as a dropped key, with the window it reached.
//
// The expected files come from the same program started in this process on the offscreen
// platform, with its save dialog answered by FakeDialogs.

#include "DrawnFrame.h"
#include "ProgramFixture.h"
#include "TermTable.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <optional>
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

// A window as the compositor shows it: its place and size as last committed, and its states.
struct ShownWindow {
    QRect geometry;
    QString states; // "-", "maximized", "fullscreen" or both
    QString title;
};

// A headless weston with the test seat, on a socket of its own in a scratch runtime folder.
class Compositor {
public:
    bool start(const QString& scratch)
    {
        m_runtime = scratch + QStringLiteral("/runtime");
        m_keysPath = scratch + QStringLiteral("/keys");
        m_reportPath = scratch + QStringLiteral("/focus");
        m_inputPath = m_reportPath + QStringLiteral(".input"); // written by the module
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

    // Waits until the window titled `title` is ready for a key: it has the keyboard and its
    // activated state, and its client has answered a ping sent after that, so it has handled its
    // activation and all that came before. A key pressed from then on that the program does not
    // act on was dropped by the program, not sent too early.
    bool waitUntilReady(const QString& title)
    {
        return QTest::qWaitFor(
            [&] {
                const QByteArray generation = QByteArray::number(++m_readyGeneration);
                send("ready " + generation + '\n');
                const QString answer = QStringLiteral("ready ") + QString::fromLatin1(generation);
                std::optional<QString> ready;
                const bool answered = QTest::qWaitFor(
                    [&] {
                        for (const QString& line : inputLines()) {
                            if (line == answer || line.startsWith(answer + QLatin1Char(' ')))
                                ready = line.mid(answer.size() + 1);
                        }
                        return ready.has_value();
                    },
                    5000);
                return answered && ready == title;
            },
            kWaitMs);
    }

    // What the module reported of readiness and of the windows the keys went to, last first.
    QString inputLog() const
    {
        QStringList lines = inputLines();
        std::reverse(lines.begin(), lines.end());
        return lines.mid(0, 12).join(QLatin1Char('\n'));
    }

    // The windows shown now, as the compositor has them.
    QList<ShownWindow> windows()
    {
        const QByteArray generation = QByteArray::number(++m_generation);
        send("windows " + generation + '\n');
        QList<ShownWindow> shown;
        const bool listed = QTest::qWaitFor(
            [&] {
                QFile list(m_reportPath + QStringLiteral(".windows"));
                if (!list.open(QIODevice::ReadOnly))
                    return false;
                const QStringList lines =
                    QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                if (lines.value(0) != QStringLiteral("windows ") + QString::fromLatin1(generation))
                    return false;
                for (const QString& line : lines.mid(1)) {
                    const QStringList f = line.split(QLatin1Char(' '));
                    if (f.size() >= 7)
                        shown.append({QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()),
                                      f[5], f.mid(6).join(QLatin1Char(' '))});
                }
                return true;
            },
            kWaitMs);
        if (!listed)
            qWarning("the test seat wrote no window list");
        return shown;
    }
    std::optional<ShownWindow> window(const QString& title)
    {
        for (const ShownWindow& w : windows()) {
            if (w.title == title)
                return w;
        }
        return std::nullopt;
    }
    QString describeWindows()
    {
        QString text = QStringLiteral("windows:\n");
        for (const ShownWindow& w : windows())
            text += QStringLiteral("  %1 %2,%3 %4x%5 %6\n")
                        .arg(w.title)
                        .arg(w.geometry.x())
                        .arg(w.geometry.y())
                        .arg(w.geometry.width())
                        .arg(w.geometry.height())
                        .arg(w.states);
        return text;
    }
    void click(QPoint where) const
    {
        send("click " + QByteArray::number(where.x()) + ' ' + QByteArray::number(where.y()) + '\n');
    }
    // A request of the shell's own to the window with that title: "maximize", "fullscreen",
    // "resize W H" or "close".
    void request(const QString& what, const QString& title) const
    {
        send((what + QLatin1Char(' ') + title).toUtf8() + '\n');
    }
    QString log() const
    {
        QFile f(m_logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QProcess m_weston;
    QStringList inputLines() const
    {
        QFile input(m_inputPath);
        if (!input.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString m_runtime, m_keysPath, m_reportPath, m_inputPath, m_logPath, m_socket;
    int m_keys = -1;
    qsizetype m_seen = 0;
    QString m_lastFocus;
    int m_generation = 0;
    int m_readyGeneration = 0;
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
    void selectionReadOnceFocused();
    void waylandIsTheDefaultWhereItRuns();
    void compositorRequests_data();
    void compositorRequests();
    void drawnFrame();
    void explicitPlatformWins_data();
    void explicitPlatformWins();

private:
    // Starts the program under the compositor and waits until its main window has the keyboard
    // and is ready for keys.
    bool startProgram(QProcess& program, const QProcessEnvironment& env);
    // Ctrl+L or Ctrl+A, pressed once the main window is ready for it, and waits until the finding
    // window has the keyboard.
    bool openFindingWindow(const QString& title);
    // The finding window's cancel button by keys: two Tabs from the list or the search box.
    bool cancelByKeys();
    // Ctrl+E, pressed once the main window is ready for it; then the program must have ended
    // with status 0.
    void exitByKeys(QProcess& program);
    QString programOutput(QProcess& program) const;
    // Ctrl+S, and `name` typed into the save dialog, which starts in the program's working folder;
    // then the main window must have the keyboard again and the file must be there.
    void saveByKeys(QProcess& program, const QString& name);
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
    // Reports about an earlier program's windows do not count: first no window has the keyboard.
    if (!m_compositor->waitForFocus([](const QString& title) { return title.isEmpty(); }))
        return false;
    program.start(QStringLiteral(VANTREL_PROGRAM), {});
    return program.waitForStarted(kWaitMs) && m_compositor->waitForFocus(kMain) &&
           m_compositor->waitUntilReady(kMain);
}

QString WaylandTest::programOutput(QProcess& program) const
{
    return QStringLiteral("program output:\n") + QString::fromLocal8Bit(program.readAll()) +
           QStringLiteral("\nlast focus: ") + m_compositor->lastFocus() +
           QStringLiteral("\nreadiness and keys, last first:\n") + m_compositor->inputLog() +
           QStringLiteral("\nweston:\n") + m_compositor->log();
}

void WaylandTest::saveByKeys(QProcess& program, const QString& name)
{
    Compositor& wl = *m_compositor;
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

    // Saved by keys. The names start with letters that no other file in the working folder starts
    // with, so the save dialog's completer has nothing to offer.
    const auto& table = dictionary::termTable();
    saveByKeys(program, QStringLiteral("qindex.txt"));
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
    saveByKeys(program, QStringLiteral("zsearch.txt"));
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

    // wl-paste took the focus for a moment; Ctrl+E once the main window has it again and is
    // ready for it (the window may report its old activated state before it has seen the focus
    // come back).
    QVERIFY2(wl.waitForFocus(kMain), qPrintable(programOutput(program)));
    exitByKeys(program);
}

// `vantrel --selection` run while another program has the keyboard. A Wayland client is offered
// the selection only while it has the keyboard, so the running copy reads it once its window has
// been given the keyboard (here by a click, as on a compositor that does not hand it over on
// request), not at the request, when it would read nothing. Weston offers no primary selection,
// so what is read is the clipboard, which the program falls back to.
void WaylandTest::selectionReadOnceFocused()
{
    const QString bus = qEnvironmentVariable("VANTREL_TEST_BUS");
    if (bus.isEmpty()) {
        if (runningUnderCi())
            QFAIL("CI must run this test: no private session bus (run it through with-bus.sh)");
        QSKIP("needs the private session bus of with-bus.sh");
    }
    Compositor& wl = *m_compositor;
    QProcessEnvironment env = wl.clientEnvironment(m_scratch->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(startProgram(program, env), qPrintable(programOutput(program)));

    // Another client selects the text, surrounded by white space, and keeps serving it; it takes
    // the keyboard from the main window to do so.
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.setChildProcessModifier(dieWithParent);
    copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground")});
    copy.write(" SCSI\n");
    copy.closeWriteChannel();
    QVERIFY2(wl.waitForFocus([](const QString& t) { return t != kMain; }),
             qPrintable(programOutput(program)));

    QProcess later;
    later.setProcessEnvironment(env);
    later.setChildProcessModifier(dieWithParent);
    later.setProcessChannelMode(QProcess::MergedChannels);
    later.start(QStringLiteral(VANTREL_PROGRAM), {QStringLiteral("--selection")});
    QVERIFY2(later.waitForFinished(kWaitMs) && later.exitStatus() == QProcess::NormalExit &&
                 later.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(later.readAll()) + programOutput(program)));

    const std::optional<ShownWindow> main = wl.window(kMain);
    QVERIFY2(main, qPrintable(wl.describeWindows()));
    wl.click(main->geometry.center());
    QVERIFY2(wl.waitForFocus(kMain) && wl.waitUntilReady(kMain),
             qPrintable(wl.describeWindows() + programOutput(program)));
    saveByKeys(program, QStringLiteral("selection.txt"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readAll(m_scratch->filePath(QStringLiteral("selection.txt"))), expectedSave(u"SCSI"));
    exitByKeys(program);
}

void WaylandTest::waylandIsTheDefaultWhereItRuns()
{
    // No QT_QPA_PLATFORM and no X11 display: the program finds the compositor by itself.
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(startProgram(program, m_compositor->clientEnvironment(m_scratch->path())),
             qPrintable(programOutput(program)));
    // Ctrl+E once the main window has the keyboard and is ready for it.
    QVERIFY2(m_compositor->waitForFocus(kMain), qPrintable(programOutput(program)));
    exitByKeys(program);
}

bool WaylandTest::openFindingWindow(const QString& title)
{
    // Qt takes a window as active only after a round trip to the compositor that follows the
    // keyboard focus, so a shortcut pressed at once on a window just shown anew could come too
    // early for it: it is pressed once the main window is ready, and only once. Should the
    // finding window not come, the program dropped the key (the input log says where it went).
    if (!m_compositor->waitUntilReady(kMain))
        return false;
    m_compositor->tap(title == kIndex ? KEY_L : KEY_A, KEY_LEFTCTRL);
    return m_compositor->waitForFocus(title);
}

bool WaylandTest::cancelByKeys()
{
    m_compositor->tap(KEY_TAB);
    m_compositor->tap(KEY_TAB);
    m_compositor->tap(KEY_SPACE);
    return m_compositor->waitForFocus(kMain);
}

void WaylandTest::exitByKeys(QProcess& program)
{
    QVERIFY2(m_compositor->waitUntilReady(kMain), qPrintable(programOutput(program)));
    m_compositor->tap(KEY_E, KEY_LEFTCTRL);
    QVERIFY2(program.waitForFinished(kWaitMs), qPrintable(programOutput(program)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(programOutput(program)));
}

void WaylandTest::compositorRequests_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("rounds"); // the request made this many times, 1.5 s apart
    for (const QString& window : {kMain, kIndex, kSearch}) {
        QTest::addRow("%s resize", qPrintable(window)) << window << "resize 1000 700" << 1;
        QTest::addRow("%s maximize", qPrintable(window)) << window << "maximize" << 1;
        QTest::addRow("%s fullscreen", qPrintable(window)) << window << "fullscreen" << 1;
        // A user who presses the shell's shortcut again and again, seeing the window come back
        // each time, is refused every time: the rounds that a shell which insists is given in
        // to after are rounds in a row, not in the whole run.
        QTest::addRow("%s maximize five times", qPrintable(window)) << window << "maximize" << 5;
        QTest::addRow("%s fullscreen five times", qPrintable(window))
            << window << "fullscreen" << 5;
    }
    QTest::newRow("索引 close") << kIndex << "close" << 1;
    QTest::newRow("語句検索 close") << kSearch << "close" << 1;
}

// Whatever the shell asks of a window unasked, however often, the program lives on, the window
// keeps its size and is not left maximised or full screen, and the protocol of the windows holds: a
// finding window asked to close acts as cancelled, any other can still be cancelled by keys, and
// the main window then works and ends the program.
void WaylandTest::compositorRequests()
{
    QFETCH(QString, window);
    QFETCH(QString, request);
    QFETCH(int, rounds);
    Compositor& wl = *m_compositor;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(startProgram(program, wl.clientEnvironment(m_scratch->path())),
             qPrintable(programOutput(program)));
    if (window != kMain)
        QVERIFY2(openFindingWindow(window), qPrintable(programOutput(program)));
    std::optional<ShownWindow> before;
    QVERIFY2(QTest::qWaitFor([&] { return (before = wl.window(window)).has_value(); }, kWaitMs),
             qPrintable(wl.describeWindows() + programOutput(program)));

    for (int round = 1; round <= rounds; ++round) {
        if (round > 1)
            QTest::qWait(1500); // the user's pause before pressing the shortcut again
        wl.request(request, window);
        if (request == QLatin1String("maximize") || request == QLatin1String("fullscreen")) {
            // A window of fixed size answers a forced state by being taken down and shown anew.
            // Keys sent before the new window has the keyboard would be lost, so the test waits
            // until the keyboard has left the window and come back to it.
            bool left = false;
            QVERIFY2(wl.waitForFocus([&](const QString& title) {
                left = left || title != window;
                return left && title == window;
            }),
                     qPrintable(QStringLiteral("round %1\n").arg(round) + wl.describeWindows() +
                                programOutput(program)));
        }
        if (request == QLatin1String("close")) {
            QVERIFY2(wl.waitForFocus(kMain), qPrintable(programOutput(program)));
            QVERIFY(!wl.window(window));
            continue;
        }
        std::optional<ShownWindow> after;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         after = wl.window(window);
                         return after && after->geometry.size() == before->geometry.size() &&
                                !after->states.contains(QLatin1String("maximized")) &&
                                !after->states.contains(QLatin1String("fullscreen"));
                     },
                     kWaitMs),
                 qPrintable(QStringLiteral("round %1: %2 %3x%4 %5\n")
                                .arg(round)
                                .arg(after ? after->title : QStringLiteral("(gone)"))
                                .arg(after ? after->geometry.width() : 0)
                                .arg(after ? after->geometry.height() : 0)
                                .arg(after ? after->states : QString()) +
                            programOutput(program)));
        QCOMPARE(program.state(), QProcess::Running);
        // A window shown anew has the keyboard again once the compositor has mapped it.
        QVERIFY2(wl.waitForFocus(window), qPrintable(programOutput(program)));
    }
    if (request != QLatin1String("close") && window != kMain)
        QVERIFY2(cancelByKeys(), qPrintable(programOutput(program)));
    // The main window is enabled and takes its keys.
    QVERIFY2(openFindingWindow(kIndex), qPrintable(programOutput(program)));
    QVERIFY2(cancelByKeys(), qPrintable(programOutput(program)));
    exitByKeys(program);
}

// The frame the program draws: clicks where Qt's own frame has its minimise and maximise
// buttons change nothing, the disabled main window's close box does nothing, a finding window
// has no close box, and the main window's close box, once enabled, ends the program.
void WaylandTest::drawnFrame()
{
    Compositor& wl = *m_compositor;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(startProgram(program, wl.clientEnvironment(m_scratch->path())),
             qPrintable(programOutput(program)));
    std::optional<ShownWindow> main;
    QVERIFY2(QTest::qWaitFor([&] { return (main = wl.window(kMain)).has_value(); }, kWaitMs),
             qPrintable(wl.describeWindows() + programOutput(program)));
    // Where the frame puts its close box, measured from the window's top right corner.
    QWidget sample(nullptr, Qt::Window | Qt::WindowCloseButtonHint);
    sample.setFixedSize(200, 100);
    const DrawnFrame* frame = DrawnFrame::install(&sample);
    const QPoint closeBox = frame->closeBox()->geometry().center() - QPoint(sample.width(), 0);
    const auto onCaption = [](const QRect& window, int fromRight) {
        return window.topLeft() + QPoint(window.width() - fromRight, 10);
    };
    const auto closeBoxOf = [&](const QRect& window) { return window.topRight() + closeBox; };

    QVERIFY2(openFindingWindow(kIndex), qPrintable(programOutput(program)));
    std::optional<ShownWindow> index;
    QVERIFY2(QTest::qWaitFor([&] { return (index = wl.window(kIndex)).has_value(); }, kWaitMs),
             qPrintable(wl.describeWindows() + programOutput(program)));
    // Qt's own frame has its minimise and maximise buttons 26 to 70 pixels from the right.
    for (int fromRight : {30, 45, 60})
        wl.click(onCaption(main->geometry, fromRight));
    wl.click(closeBoxOf(main->geometry));  // disabled: takes no input
    wl.click(closeBoxOf(index->geometry)); // where a close box would be: there is none
    QVERIFY(!program.waitForFinished(1000));
    const QList<ShownWindow> shown = wl.windows();
    QCOMPARE(shown.size(), 2);
    for (const ShownWindow& w : shown) {
        QCOMPARE(w.states, QStringLiteral("-"));
        QCOMPARE(w.geometry.size(), (w.title == kMain ? main : index)->geometry.size());
    }
    // The index window, clicked, takes the keyboard back; its ｷｬﾝｾﾙ enables the main window,
    // whose close box then ends the program.
    wl.click(onCaption(index->geometry, index->geometry.width() / 2));
    QVERIFY2(wl.waitForFocus(kIndex), qPrintable(programOutput(program)));
    QVERIFY2(cancelByKeys(), qPrintable(programOutput(program)));
    const std::optional<ShownWindow> enabled = wl.window(kMain);
    QVERIFY(enabled);
    wl.click(closeBoxOf(enabled->geometry));
    QVERIFY2(program.waitForFinished(kWaitMs), qPrintable(programOutput(program)));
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
