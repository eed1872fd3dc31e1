// On a real X server, the banner that Ctrl+C copies is readable by other programs while the
// program runs. The test starts its own Xvfb, so it needs no desktop.

#include "ProgramFixture.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A private X server for the length of the test run.
class XServer {
public:
    bool start()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return false;
        for (int n = 90; n < 140; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            const QByteArray display = ":" + QByteArray::number(n);
            m_pid = fork();
            if (m_pid < 0)
                return false;
            if (m_pid == 0) {
                // The server goes with this process, however it ends, and keeps none of its
                // output channels open (ctest waits until every holder of them is gone).
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                const int null = open("/dev/null", O_RDWR);
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
                execlp("Xvfb", "Xvfb", display.constData(), "-screen", "0", "800x600x24",
                       "-nolisten", "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
                 ++i)
                usleep(50000);
            qputenv("DISPLAY", display);
            return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
        }
        return false;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

bool g_haveServer = false;

} // namespace

class X11ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void otherProgramsReadTheBanner();
};

void X11ClipboardTest::otherProgramsReadTheBanner()
{
    if (!g_haveServer || QStandardPaths::findExecutable("xclip").isEmpty()) {
        if (runningUnderCi())
            QFAIL("CI must run this test: Xvfb or xclip is missing");
        QSKIP("needs Xvfb and xclip");
    }
    ProgramFixture p;
    QVERIFY(p.ok());
    QCOMPARE(QApplication::activeWindow(), p.main.get());
    QVERIFY(p.show(u"SIMM"));
    p.Text1()->setFocus();
    p.Text1()->selectAll();
    QTest::keyClick(p.Text1(), Qt::Key_C, Qt::ControlModifier);

    // xclip asks this program for the selection, so keep the event loop running meanwhile.
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    QVERIFY(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(xclip.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(xclip.readAllStandardOutput()), p.main->bannerText());

    QProcess targets;
    targets.start("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"});
    QVERIFY(QTest::qWaitFor([&] { return targets.state() == QProcess::NotRunning; }, 10000));
    const QByteArray offered = targets.readAllStandardOutput();
    QVERIFY2(offered.contains("UTF8_STRING") && !offered.contains("text/html"), offered);
}

int main(int argc, char* argv[])
{
    XServer server;
    g_haveServer = server.start();
    if (g_haveServer)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    X11ClipboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11clipboard.moc"
