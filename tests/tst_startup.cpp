// The program's start: its command line, answered before any window system is touched; a start
// where no display can be reached, which ends with one line and status 1 rather than Qt's abort;
// the language of those texts; and no word about fonts where a Japanese font is installed.
// The command-line cases run the built program with no display at all, as over ssh.

#include "ProgramFixture.h"
#include "CommandLine.h"
#include "JapaneseFontCheck.h"
#include "UserLanguage.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

struct Run {
    QProcess::ExitStatus status;
    int code;
    QString out;
    QString err;
    QStringList leftFiles; // what the run left in its working folder, a core file included
};

// Runs the program with no display, the given arguments and extra environment, in a folder of
// its own where a crash would leave its core file.
Run runProgram(const QStringList& arguments, const QStringList& environment)
{
    QTemporaryDir folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL",
                             "LC_MESSAGES", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), folder.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    for (const QString& pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.setChildProcessModifier([] {
        // Let an abort leave its core file, so that the test sees one.
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_CORE, &unlimited);
    });
    program.start(QStringLiteral(VANTREL_PROGRAM), arguments);
    if (!program.waitForFinished(30000))
        program.kill();
    program.waitForFinished();
    return {program.exitStatus(), program.exitCode(),
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError()),
            QDir(folder.path()).entryList(QDir::Files)};
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void helpAndVersion_data();
    void helpAndVersion();
    void otherArgumentsAreRefused_data();
    void otherArgumentsAreRefused();
    void platformOptionsGoToQt();
    void noDisplayEndsWithOneLine_data();
    void noDisplayEndsWithOneLine();
    void otherPlatformFailureEndsCleanly();
    void noFontWordWhereJapaneseFontsAreInstalled();
};

void StartupTest::languageFollowsTheLocale_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<bool>("japanese");
    const auto row = [](const char* name, const char* lcAll, const char* lcMessages,
                        const char* lang, bool japanese) {
        QTest::newRow(name) << QByteArray(lcAll) << QByteArray(lcMessages) << QByteArray(lang)
                            << japanese;
    };
    row("nothing set", "", "", "", false);
    row("LANG ja_JP.UTF-8", "", "", "ja_JP.UTF-8", true);
    row("LANG ja", "", "", "ja", true);
    row("LANG ja_JP.eucJP", "", "", "ja_JP.eucJP", true);
    row("LANG en_US.UTF-8", "", "", "en_US.UTF-8", false);
    row("LANG C", "", "", "C", false);
    row("jam is not ja", "", "", "jam_XX.UTF-8", false);
    row("LC_MESSAGES over LANG", "", "C", "ja_JP.UTF-8", false);
    row("LC_MESSAGES ja", "", "ja_JP.UTF-8", "en_GB.UTF-8", true);
    row("LC_ALL over both", "ja_JP.UTF-8", "C", "en_GB.UTF-8", true);
    row("LC_ALL C over ja", "C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", false);
}

void StartupTest::languageFollowsTheLocale()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(bool, japanese);
    QCOMPARE(UserLanguage::isJapanese(lcAll, lcMessages, lang), japanese);
}

void StartupTest::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected"); // lines the output must hold
    const QStringList ja{QStringLiteral("LANG=ja_JP.UTF-8")};
    const QStringList en{QStringLiteral("LANG=C.UTF-8")};
    QTest::newRow("--help, English")
        << QStringList{"--help"} << en
        << QStringList{"Usage: vantrel [options]", "Options:", "-platform <name>",
                       "-display <display>"};
    QTest::newRow("-h, no locale")
        << QStringList{"-h"} << QStringList{} << QStringList{"Usage: vantrel [options]"};
    QTest::newRow("--help, Japanese")
        << QStringList{"--help"} << ja
        << QStringList{"使い方: vantrel [オプション]", "オプション:", "-platform <名前>",
                       "-display <表示先>"};
    QTest::newRow("--help, LC_ALL Japanese over LANG")
        << QStringList{"--help"} << QStringList{"LC_ALL=ja_JP.UTF-8", "LANG=C"}
        << QStringList{"使い方: vantrel [オプション]"};
    QTest::newRow("--version, English")
        << QStringList{"--version"} << en
        << QStringList{"Vantrel用語 1.0", "Copyright (c) 2026 The Vantrel用語 developers",
                       "Released under the MIT licence."};
    QTest::newRow("-v, Japanese") << QStringList{"-v"} << ja
                                  << QStringList{"Vantrel用語 1.0",
                                                 "MIT ライセンスで配布しています。"};
    QTest::newRow("--help beside a platform option")
        << QStringList{"-platform", "xcb", "--help"} << en
        << QStringList{"Usage: vantrel [options]"};
}

void StartupTest::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);
    const Run run = runProgram(arguments, environment);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QString());
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    for (const QString& line : expected)
        QVERIFY2(run.out.contains(line),
                 qPrintable(line + QStringLiteral(" is not in:\n") + run.out));
    QVERIFY(!lines.isEmpty());
}

void StartupTest::otherArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-reverse")
        << QStringList{"-reverse"} << QStringLiteral("C")
        << QStringLiteral("vantrel: unknown option: -reverse\nUsage: vantrel [options]\n");
    QTest::newRow("--reverse, Japanese")
        << QStringList{"--reverse"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral(
               "vantrel: 不明なオプションです: --reverse\n使い方: vantrel [オプション]\n");
    QTest::newRow("-style") << QStringList{"-style", "fusion"} << QStringLiteral("C")
                            << QStringLiteral("vantrel: unknown option: -style\n");
    QTest::newRow("-stylesheet=") << QStringList{"-stylesheet=x.qss"} << QStringLiteral("C")
                                  << QStringLiteral("vantrel: unknown option: -stylesheet=x.qss\n");
    QTest::newRow("-qwindowgeometry")
        << QStringList{"-qwindowgeometry", "10x10"} << QStringLiteral("C")
        << QStringLiteral("vantrel: unknown option: -qwindowgeometry\n");
    QTest::newRow("a file name") << QStringList{"terms.txt"} << QStringLiteral("C")
                                 << QStringLiteral("vantrel: unexpected argument: terms.txt\n");
    QTest::newRow("-platform without its value") << QStringList{"-platform"} << QStringLiteral("C")
                                                 << QStringLiteral("Usage: vantrel [options]\n");
}

void StartupTest::otherArgumentsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    const Run run = runProgram(arguments, {QStringLiteral("LANG=") + lang});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("--help")), qPrintable(run.err));
}

void StartupTest::platformOptionsGoToQt()
{
    // -display reaches the X11 plugin: it tries the display named there, finds none and the
    // program ends with the no-display line. A display number nobody uses is picked.
    int free = 180;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    const Run run =
        runProgram({QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"),
                    QStringLiteral(":%1").arg(free)},
                   {QStringLiteral("LANG=C"), QStringLiteral("QT_LOGGING_RULES=qt.qpa.xcb=true")});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("vantrel: cannot open a window")),
             qPrintable(run.err));
}

void StartupTest::noDisplayEndsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("line");
    const QString en = QStringLiteral(
        "vantrel: cannot open a window: no display could be reached (%1, WAYLAND_DISPLAY: %2).\n");
    const QString unset = QStringLiteral("DISPLAY: not set");
    QTest::newRow("nothing set") << QStringList{} << QStringList{}
                                 << en.arg(unset, QStringLiteral("not set"));
    QTest::newRow("Japanese") << QStringList{} << QStringList{"LANG=ja_JP.UTF-8"}
                              << QStringLiteral("vantrel: ディスプレイに接続できないため、ウィン"
                                                "ドウを開けません（DISPLAY: 未設定、WAYLAND_"
                                                "DISPLAY: 未設定）。\n");
    QTest::newRow("Wayland asked for, no compositor")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland"}
        << en.arg(unset, QStringLiteral("not set"));
    QTest::newRow("WAYLAND_DISPLAY names no compositor")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=vantrel-nobody"}
        << en.arg(unset, QStringLiteral("vantrel-nobody"));
    QTest::newRow("Wayland session, no compositor")
        << QStringList{} << QStringList{"XDG_SESSION_TYPE=wayland"}
        << en.arg(unset, QStringLiteral("not set"));
    // The X11 display asked for, by DISPLAY or by -display (which wins), is named as it was
    // given. A display number nobody uses is picked.
    int free = 180;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    const QString nobody = QStringLiteral(":%1").arg(free);
    QTest::newRow("DISPLAY names no X server")
        << QStringList{} << QStringList{QStringLiteral("DISPLAY=") + nobody}
        << en.arg(QStringLiteral("DISPLAY: ") + nobody, QStringLiteral("not set"));
    QTest::newRow("-display names no X server")
        << QStringList{QStringLiteral("-display"), nobody} << QStringList{}
        << en.arg(QStringLiteral("-display ") + nobody, QStringLiteral("not set"));
    QTest::newRow("-display over DISPLAY")
        << QStringList{QStringLiteral("-display"), nobody}
        << QStringList{QStringLiteral("DISPLAY=:%1").arg(free + 1)}
        << en.arg(QStringLiteral("-display ") + nobody, QStringLiteral("not set"));
    QTest::newRow("-display, Japanese")
        << QStringList{QStringLiteral("-display"), nobody} << QStringList{"LANG=ja_JP.UTF-8"}
        << QStringLiteral("vantrel: ディスプレイに接続できないため、ウィンドウを開けません（"
                          "-display %1、WAYLAND_DISPLAY: 未設定）。\n")
               .arg(nobody);
}

void StartupTest::noDisplayEndsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, line);
    const Run run = runProgram(arguments, environment);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, line);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.leftFiles, QStringList());
}

void StartupTest::otherPlatformFailureEndsCleanly()
{
    // A platform plugin that does not exist is no missing display: Qt's own words stay, but the
    // program still ends with status 1 instead of an abort.
    const Run run = runProgram({QStringLiteral("-platform"), QStringLiteral("vantrel-none")},
                               {QStringLiteral("LANG=C")});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("\"vantrel-none\"")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("no display could be reached")), qPrintable(run.err));
    QCOMPARE(run.leftFiles, QStringList());
}

void StartupTest::noFontWordWhereJapaneseFontsAreInstalled()
{
    QVERIFY(JapaneseFontCheck::haveJapaneseFont());
    ProgramFixture p;
    QCOMPARE(p.dialogs.messages.size(), 0);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
