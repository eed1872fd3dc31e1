// On a real X server, the main window unmapped or destroyed by another client (xdotool), alone or
// with a finding window up: the program has no window left to work in and ends as Exit ends it.
// ctest runs it through tests/with-xvfb.sh, which gives it a private Xvfb with no window manager,
// so nothing but the other client takes the window down.

#include "FindingWindows.h"
#include "ProgramFixture.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

class X11OutsideTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowTakenAwayEndsTheProgram_data();
    void mainWindowTakenAwayEndsTheProgram();
};

void X11OutsideTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable("xdotool").isEmpty()) {
        if (runningUnderCi())
            QFAIL("CI must run this test: Xvfb or xdotool is missing");
        QSKIP("needs Xvfb and xdotool");
    }
}

void X11OutsideTest::mainWindowTakenAwayEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");     // xdotool's command
    QTest::addColumn<QString>("finding"); // the finding window up: none, index or search
    for (const char* how : {"windowunmap", "windowclose"}) {
        for (const char* finding : {"none", "index", "search"})
            QTest::addRow("%s, %s", how, finding) << how << finding;
    }
}

void X11OutsideTest::mainWindowTakenAwayEndsTheProgram()
{
    QFETCH(QString, how);
    QFETCH(QString, finding);
    ProgramFixture p;
    QVERIFY(p.ok());
    if (finding == QLatin1String("index"))
        p.action("SAKIN")->trigger();
    else if (finding == QLatin1String("search"))
        p.action("ZENB")->trigger();
    QCOMPARE(p.main->isEnabled(), finding == QLatin1String("none"));
    QVERIFY(QTest::qWaitForWindowExposed(p.main.get()));
    QSignalSpy exiting(p.main.get(), &Vantrel::exiting);

    QProcess xdotool;
    xdotool.start("xdotool", {how, QString::number(p.main->winId())});
    QVERIFY(xdotool.waitForFinished(10000));
    QCOMPARE(xdotool.exitCode(), 0);
    // The program's exit() ends any event loop, so the wait processes events without one.
    QVERIFY2(QTest::qWaitFor([&] { return exiting.count() == 1; }, 10000),
             "the program runs on without its main window");
    QVERIFY(!p.main->isVisible());
    QVERIFY(!p.finders().indexWindow());
    QVERIFY(!p.finders().searchDialog());
}

QTEST_MAIN(X11OutsideTest)

#include "tst_x11outside.moc"
