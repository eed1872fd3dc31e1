// On a real X server, the banner that Ctrl+C copies is readable by other programs while the
// program runs. ctest runs it through tests/with-xvfb.sh, which gives it a private Xvfb.

#include "ProgramFixture.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

class X11ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void otherProgramsReadTheBanner();
};

void X11ClipboardTest::otherProgramsReadTheBanner()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable("xclip").isEmpty()) {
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

QTEST_MAIN(X11ClipboardTest)

#include "tst_x11clipboard.moc"
